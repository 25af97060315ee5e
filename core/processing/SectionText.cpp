#include "processing/SectionText.h"

#include <cstdint>
#include <vector>

#include "runtime/Messages.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/SectionCopy.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

// The profile functions' buffer of a section copy.
constexpr uint32_t kProfileBuffer = 4095;

// The lines as GetPrivateProfileSection places them in a buffer of `size` characters: each line
// and a NUL, a final NUL; a list that does not fit is cut to size - 2 characters and two NULs.
int64_t ProfileSectionBuffer(const std::vector<std::string>& lines, uint32_t size, std::string& buffer) {
  buffer.assign(size + 1, '\0');
  if (lines.empty()) return 0;
  std::string list;
  for (const auto& line : lines) {
    list += line;
    list += '\0';
  }
  list += '\0';
  if (list.size() < size) {
    buffer.replace(0, list.size(), list);
    return static_cast<int64_t>(list.size() - 1);
  }
  buffer.replace(0, size - 2, list, 0, size - 2);
  return size - 2;
}

}  // namespace

std::optional<std::string> SectionCopyTextOf(const std::string& section, const std::string& bytes) {
  const platform::ProfileText text(bytes);
  std::string buffer;
  const int64_t count = ProfileSectionBuffer(text.SectionLines(section), kProfileBuffer, buffer);
  return SectionBufferText(section, buffer, count);
}

bool AppendSectionCopy(const std::string& section, const std::string& source, std::string& destination) {
  try {
    std::optional<std::string> copied = SectionCopyText(section, source);
    if (!copied) return false;
    destination += *copied;
    return true;
  } catch (const RuntimeError& e) {
    MsgBox("Unexpected error in AppendINISectionToFile " + Str(e.number()) + " - " + e.description());
  }
  return false;
}

}  // namespace vpm
