// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/SectionCopy.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileStamp.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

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

// The file a section copy reads, ready to be read, and whether the read size rule picks the IniStore.
std::pair<std::string, bool> CopySource(const std::string& source) {
  std::string path = platform::ProfilePath(source);
  FlushPendingWritesFor(path);
  platform::WriteOutProfileWritesFor(path);  // as any look at the file does
  // The watched check gives the length without a look-up of the path per section (a run copies
  // thousands); a missing file gets the runtime's error from FileLen.
  const auto stamp = platform::StampFile(path);
  const int64_t length = stamp ? stamp->size : platform::FileLen(path);
  return {std::move(path), ReadsThroughStore(length)};
}

// The lines of every section of that name, whole, through the engine the read size rule picks.
std::vector<std::vector<std::string>> EverySection(const std::string& section, const std::string& source) {
  const auto [path, store] = CopySource(source);
  return store ? GetINISectionsEm(section, path) : platform::GetProfileSections(section, path);
}

// SectionLinesText for lines given as views.
std::optional<std::string> ViewLinesText(const std::string& section, const std::vector<std::string_view>& lines) {
  if (lines.empty()) return std::nullopt;
  std::string out;
  out.reserve(SectionCopySize(section, lines));
  AppendSectionLinesText(out, section, lines);
  return out;
}

}  // namespace

std::optional<std::string> SectionLinesText(const std::string& section, const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  std::string out = "[" + section + "]\r\n";
  for (const std::string& line : lines)
    if (!line.empty()) out += line + "\r\n";
  return out;
}

std::optional<std::string> SectionCopyText(const std::string& section, const std::string& source) {
  const std::vector<std::vector<std::string>> sections = EverySection(section, source);
  return sections.empty() ? std::nullopt : SectionLinesText(section, sections.front());
}

size_t SectionCopySize(std::string_view section, const std::vector<std::string_view>& lines) {
  size_t size = section.size() + 4;
  for (const std::string_view line : lines)
    if (!line.empty()) size += line.size() + 2;
  return size;
}

void AppendSectionLinesText(std::string& out, std::string_view section, const std::vector<std::string_view>& lines) {
  out += '[';
  out += section;
  out += "]\r\n";
  for (const std::string_view line : lines)
    if (!line.empty()) {
      out += line;
      out += "\r\n";
    }
}

std::vector<std::vector<std::string_view>> EachSectionLines(const std::string& section, const std::string& source,
                                                            std::vector<std::vector<std::string>>& storage) {
  const auto [path, store] = CopySource(source);
  // The IniStore's lines as views: no string per line (a run copies every model section).
  if (store) return GetINISectionViewsEm(section, path);
  storage = platform::GetProfileSections(section, path);
  std::vector<std::vector<std::string_view>> out;
  out.reserve(storage.size());
  for (const std::vector<std::string>& lines : storage) out.emplace_back(lines.begin(), lines.end());
  return out;
}

std::vector<std::optional<std::string>> EachSectionCopyText(const std::string& section, const std::string& source) {
  std::vector<std::vector<std::string>> storage;
  std::vector<std::optional<std::string>> out;
  for (const std::vector<std::string_view>& lines : EachSectionLines(section, source, storage))
    out.push_back(ViewLinesText(section, lines));
  return out;
}

std::optional<std::string> EverySectionCopyText(const std::string& section, const std::string& source) {
  const std::vector<std::vector<std::string>> sections = EverySection(section, source);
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
