#include "sounds/SoundIniWrite.h"

#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

[[noreturn]] void Refused(const std::string& file) {
  const bool readOnly = platform::FileExists(file) && (platform::GetAttr(file) & platform::kAttrReadOnly) != 0;
  throw RuntimeError(readOnly ? kErrPermissionDenied : kErrPathFileAccess);
}

}  // namespace

void PutSoundINIString(const std::string& section, const std::string& key, const std::string& value,
                       const std::string& file) {
  if (!WriteINIString(section, key, value, file)) Refused(file);
}

void RemoveSoundINIKey(const std::string& section, const std::string& key, const std::string& file) {
  if (!DeleteINIKey(section, key, file)) Refused(file);
}

}  // namespace vpm
