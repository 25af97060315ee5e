#include "ini/SectionCopy.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Messages.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

// The section copy's buffers: 4095 characters through the profile functions, 8191 through the
// IniStore.
constexpr uint32_t kProfileBuffer = 4095;
constexpr int32_t kStoreBuffer = 8191;

bool CopySection(const char* procedure, bool append, const std::string& section, const std::string& source,
                 const std::string& destination, bool every = false) {
  try {
    const std::optional<std::string> out =
        every ? EverySectionCopyText(section, source) : SectionCopyText(section, source);
    if (!out) return false;
    FlushPendingWritesFor(destination);
    if (append) platform::AppendFile(destination, *out);
    else platform::WriteFileAtomic(destination, *out);
    platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, destination.c_str());
    return true;
  } catch (const RuntimeError& e) {
    MsgBox(std::string("Unexpected error in ") + procedure + " " + Str(e.number()) + " - " + e.description());
  }
  return false;
}

}  // namespace

std::optional<std::string> SectionBufferText(const std::string& section, const std::string& buffer, int64_t count) {
  if (count < 1) return std::nullopt;
  std::string out = "[" + section + "]\r\n";
  // Lines up to the first empty entry: the end of the list, or a blank line of the section.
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
  return SectionBufferText(section, buffer, count);
}

std::optional<std::string> EverySectionCopyText(const std::string& section, const std::string& source) {
  const std::string path = platform::ProfilePath(source);
  FlushPendingWritesFor(path);
  const std::vector<std::vector<std::string>> sections = ReadsThroughStore(platform::FileLen(path))
                                                             ? GetINISectionsEm(section, path)
                                                             : platform::GetProfileSections(section, path);
  std::string out;
  bool lines = false;
  for (const std::vector<std::string>& each : sections) {
    out += "[" + section + "]\r\n";
    for (const std::string& line : each) {
      if (line.empty()) continue;
      out += line + "\r\n";
      lines = true;
    }
  }
  if (!lines) return std::nullopt;
  return out;
}

bool AppendEveryINISectionToFile(const std::string& section, const std::string& source,
                                 const std::string& destination) {
  return CopySection("AppendINISectionToFile", true, section, source, destination, true);
}

bool CopyINISectionToFile(const std::string& section, const std::string& source, const std::string& destination) {
  return CopySection("CopyINISectionToFile", false, section, source, destination);
}

bool AppendINISectionToFile(const std::string& section, const std::string& source, const std::string& destination) {
  return CopySection("AppendINISectionToFile", true, section, source, destination);
}

}  // namespace vpm
