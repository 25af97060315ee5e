// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/SoundIniWrite.h"

#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "runtime/RuntimeError.h"

namespace vpm {

void SoundINIWriteRefused(const std::string& file) {
  const bool readOnly = platform::FileExists(file) && (platform::GetAttr(file) & platform::kAttrReadOnly) != 0;
  throw RuntimeError(readOnly ? kErrPermissionDenied : kErrPathFileAccess);
}

void PutSoundINIString(const std::string& section, const std::string& key, const std::string& value,
                       const std::string& file) {
  if (!WriteINIString(section, key, value, file)) SoundINIWriteRefused(file);
}

void RemoveSoundINIKey(const std::string& section, const std::string& key, const std::string& file) {
  if (!DeleteINIKey(section, key, file)) SoundINIWriteRefused(file);
}

}  // namespace vpm
