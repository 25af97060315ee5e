// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/SectionText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/SectionCopy.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {

std::optional<std::string> SectionCopyTextOf(const std::string& section, const std::string& bytes) {
  const platform::ProfileText text(bytes);
  return SectionLinesText(section, text.SectionLines(section));
}

namespace {

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A key the edit covers: a plain name (letters, digits, "_"), as every key a processing step
// writes into a copied section is.
bool IsPlainName(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// One line of the copy as the profile functions read it: a key line's name and value, trimmed,
// or another line's trimmed text; a written key's new value.
struct CopyLine {
  std::string_view name, value;  // value: the written one (a view into the write) once edited
  bool isKey = false;
};

}  // namespace

std::optional<std::string> EditedSectionCopy(std::string_view copy, std::string_view section,
                                             const std::vector<KeyWrite>& writes) {
  if (!IsPlainName(section)) return std::nullopt;
  const size_t headerLength = section.size() + 4;
  if (copy.size() < headerLength || copy[0] != '[' || copy.substr(1, section.size()) != section ||
      copy.substr(section.size() + 1, 3) != "]\r\n")
    return std::nullopt;
  for (const KeyWrite& w : writes)
    if (!IsPlainName(w.first) || HasLineBreakOrNul(w.second)) return std::nullopt;
  std::vector<CopyLine> lines;
  lines.reserve(static_cast<size_t>(std::count(copy.begin(), copy.end(), '\n')) + writes.size());
  for (size_t pos = headerLength; pos < copy.size();) {
    const size_t end = copy.find("\r\n", pos);
    if (end == std::string_view::npos) return std::nullopt;  // a copy ends every line with CR LF
    const std::string_view raw = copy.substr(pos, end - pos);
    pos = end + 2;
    if (HasLineBreakOrNul(raw)) return std::nullopt;
    const std::string_view t = platform::ProfileTrim(raw);
    if (t.empty()) continue;                                                        // blank: not copied
    if (t[0] == '[' && t.find(']') != std::string_view::npos) return std::nullopt;  // a header
    if (t[0] == ';') continue;                                                      // a comment: not copied
    CopyLine line;
    if (const size_t eq = t.find('='); eq != std::string_view::npos) {
      line.name = platform::ProfileTrim(t.substr(0, eq));
      line.value = platform::ProfileTrim(t.substr(eq + 1));
      line.isKey = true;
    } else {
      line.name = t;
    }
    lines.push_back(line);
  }
  for (const auto& [key, value] : writes) {
    // The value loses its leading blanks when written and its trailing ones when read again.
    const std::string_view trimmed = platform::ProfileTrim(value);
    auto it = std::find_if(lines.begin(), lines.end(),
                           [&](const CopyLine& l) { return l.isKey && !l.name.empty() && EqualsNoCase(l.name, key); });
    if (it == lines.end()) it = lines.insert(lines.end(), CopyLine{key, {}, true});
    it->value = trimmed;
  }
  if (lines.empty()) return std::nullopt;  // a section without lines is not copied
  size_t size = copy.size();
  for (const auto& [key, value] : writes) size += key.size() + value.size() + 3;
  std::string out;
  out.reserve(size);
  out.append(copy.substr(0, headerLength));
  for (const CopyLine& l : lines) {
    out.append(l.name);
    if (l.isKey) {
      out += '=';
      out.append(l.value);
    }
    out += "\r\n";
  }
  return out;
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
