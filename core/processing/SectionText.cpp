#include "processing/SectionText.h"

#include <cstdint>
#include <vector>

#include "app/Messages.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

// The section copy's buffers: 4095 characters through the profile functions, 8191 through the
// IniStore.
constexpr uint32_t kProfileBuffer = 4095;
constexpr int32_t kStoreBuffer = 8191;

// The header and the buffer's entries up to the first empty one, each ended by CR LF.
std::optional<std::string> CopyText(const std::string& section, const std::string& buffer, int64_t count) {
  if (count < 1) return std::nullopt;
  std::string out = "[" + section + "]\r\n";
  for (size_t start = 0; start < buffer.size();) {
    size_t nul = buffer.find('\0', start);
    if (nul == std::string::npos) nul = buffer.size();
    if (nul == start) break;
    out.append(buffer, start, nul - start);
    out += "\r\n";
    start = nul + 1;
  }
  return out;
}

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

std::optional<std::string> SectionCopyText(const std::string& section, const std::string& source) {
  const std::string path = platform::ProfilePath(source);
  FlushPendingWritesFor(path);
  std::string buffer;
  int64_t count;
  if (!ReadsThroughStore(platform::FileLen(path))) {
    buffer.assign(kProfileBuffer + 1, '\0');
    count = platform::GetPrivateProfileSectionA(section.c_str(), buffer.data(), kProfileBuffer, path.c_str());
  } else {
    count = GetINISectionEm(section, buffer, kStoreBuffer, path);
  }
  return CopyText(section, buffer, count);
}

std::optional<std::string> SectionCopyTextOf(const std::string& section, const std::string& bytes) {
  const platform::ProfileText text(bytes);
  std::string buffer;
  const int64_t count = ProfileSectionBuffer(text.SectionLines(section), kProfileBuffer, buffer);
  return CopyText(section, buffer, count);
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
