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

// Whether a text holds a CR, an LF or a NUL: one pass over its bytes, without a search per byte
// value (most lines are short and hold none).
bool HasLineBreakOrNul(std::string_view s) {
  bool found = false;
  for (const char c : s) found |= (c == '\r') | (c == '\n') | (c == '\0');
  return found;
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

bool AppendEditedSection(std::string& out, std::string_view section, const std::vector<std::string_view>& lines,
                         const std::vector<KeyWrite>& writes) {
  if (!IsPlainName(section)) return false;
  for (const KeyWrite& w : writes)
    if (!IsPlainName(w.first) || HasLineBreakOrNul(w.second)) return false;
  // Kept from call to call: a run edits every model section.
  static thread_local std::vector<CopyLine> kept;
  kept.clear();
  for (const std::string_view raw : lines) {
    if (raw.empty()) continue;  // not copied
    if (HasLineBreakOrNul(raw)) return false;
    const std::string_view t = platform::ProfileTrim(raw);
    if (t.empty()) continue;                                                 // blank: not copied
    if (t[0] == '[' && t.find(']') != std::string_view::npos) return false;  // a header
    if (t[0] == ';') continue;                                               // a comment: not copied
    CopyLine line;
    if (const size_t eq = t.find('='); eq != std::string_view::npos) {
      line.name = platform::ProfileTrim(t.substr(0, eq));
      line.value = platform::ProfileTrim(t.substr(eq + 1));
      line.isKey = true;
    } else {
      line.name = t;
    }
    kept.push_back(line);
  }
  for (const KeyWrite& w : writes) {
    const std::string_view key = w.first;
    // The value loses its leading blanks when written and its trailing ones when read again.
    const std::string_view trimmed = platform::ProfileTrim(w.second);
    auto it = std::find_if(kept.begin(), kept.end(),
                           [&](const CopyLine& l) { return l.isKey && !l.name.empty() && EqualsNoCase(l.name, key); });
    if (it == kept.end()) it = kept.insert(kept.end(), CopyLine{key, {}, true});
    it->value = trimmed;
  }
  if (kept.empty()) return false;  // a section without lines is not copied
  out += '[';
  out += section;
  out += "]\r\n";
  for (const CopyLine& l : kept) {
    out += l.name;
    if (l.isKey) {
      out += '=';
      out += l.value;
    }
    out += "\r\n";
  }
  return true;
}

std::optional<std::string> EditedSectionCopy(std::string_view copy, std::string_view section,
                                             const std::vector<KeyWrite>& writes) {
  const size_t headerLength = section.size() + 4;
  if (copy.size() < headerLength || copy[0] != '[' || copy.substr(1, section.size()) != section ||
      copy.substr(section.size() + 1, 3) != "]\r\n")
    return std::nullopt;
  std::vector<std::string_view> lines;
  for (size_t pos = headerLength; pos < copy.size();) {
    const size_t end = copy.find("\r\n", pos);
    if (end == std::string_view::npos) return std::nullopt;  // a copy ends every line with CR LF
    lines.push_back(copy.substr(pos, end - pos));
    pos = end + 2;
  }
  std::string out;
  size_t size = copy.size();
  for (const auto& [key, value] : writes) size += key.size() + value.size() + 3;
  out.reserve(size);
  if (!AppendEditedSection(out, section, lines, writes)) return std::nullopt;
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
