// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One profile (INI) file's text, parsed the way the Windows profile functions read it, and the
// edits WritePrivateProfileString makes to it. Pure: works on bytes in memory, no file access.
//
// Reading rules: CR LF, LF and CR all end a line; a UTF-8 byte-order mark at the start is
// skipped; a NUL byte ends what is read of its line; blanks (space, tab, \v, \f) are trimmed
// around names and values. A header is a line whose first non-blank character is "[" and that
// holds a "]": the name runs to the last "]" and is trimmed. A key line holds "="; the first "="
// splits it. Lines before the first header form the unnamed section "". Names compare without
// regard to case; of two equal sections or keys the first counts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vpm::platform {

/// The blanks the profile functions trim: space, tab, vertical tab, form feed. Inline: edits
/// that go over every line of a scene trim each of them.
inline bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
/// Trims profile blanks at both ends.
inline std::string_view ProfileTrim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsProfileBlank(s[b])) ++b;
  while (e > b && IsProfileBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

class ProfileText {
 public:
  explicit ProfileText(std::string bytes);
  /// The same as ProfileText(bytes) for bytes made from before's by one of the edits below:
  /// the lines ahead of the first changed byte are taken from before instead of parsed again,
  /// so a run of edits near the end of a long text costs what the changed lines cost.
  /// `from`, when given, is where the edit's change begins (no byte ahead of it differs), as the
  /// edits below give it.
  ProfileText(const ProfileText& before, std::string bytes, size_t from = std::string::npos);
  /// The same, taking what it keeps from before (its text's buffer included), which is left for
  /// destruction only.
  ProfileText(ProfileText&& before, std::string bytes, size_t from = std::string::npos);

  /// One edit as a change of bytes: `erase` bytes at `at` replaced by `insert`.
  struct Splice {
    size_t at = 0, erase = 0;
    std::string insert;
  };
  /// The text after a splice of before's, made in before's own buffer (before is left for
  /// destruction only).
  ProfileText(ProfileText&& before, const Splice& splice);
  ProfileText(const ProfileText&) = delete;  // the parsed lines point into bytes_
  ProfileText& operator=(const ProfileText&) = delete;

  const std::string& Bytes() const { return bytes_; }

  /// Every header's name in file order, duplicates included (empty names are not listed).
  std::vector<std::string> SectionNames() const;
  /// Whether the section exists (the unnamed section "" always does).
  bool HasSection(std::string_view section) const;
  /// The value of a key of the first matching section, one pair of equal quotes removed; nullopt
  /// when the section or key is missing (or the key is empty).
  /// The view points into the text and lives as long as it.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  /// The listable key names of the first matching section (no comment lines, no lines without
  /// "=", no empty names), duplicates included. Empty when the section is missing.
  std::vector<std::string> KeyNames(std::string_view section) const;
  /// The lines of the first matching section as GetPrivateProfileSection gives them: "key=value"
  /// trimmed around key and value, other lines trimmed; comment and blank lines left out.
  std::vector<std::string> SectionLines(std::string_view section) const;
  /// The same for every section of that name, in file order (the first is SectionLines).
  std::vector<std::vector<std::string>> EachSectionLines(std::string_view section) const;

  /// The text after setting a key: an existing key's line becomes "<key as spelled>=<value>", a
  /// new key goes after the last non-blank line of its section, a new section goes at the end.
  /// The value loses its leading blanks. nullopt when the text would not change. `at`, when
  /// given, receives where the change begins (here and in the deletions below).
  std::optional<std::string> SetString(std::string_view section, std::string_view key, std::string_view value,
                                       size_t* at = nullptr) const;
  /// The edits below as splices (SetString is Spliced(SetStringSplice) and so on), and a splice
  /// made in a copy of the text.
  std::optional<Splice> SetStringSplice(std::string_view section, std::string_view key, std::string_view value) const;
  std::optional<Splice> DeleteKeySplice(std::string_view section, std::string_view key) const;
  std::optional<Splice> DeleteSectionSplice(std::string_view section) const;
  std::string Spliced(const Splice& splice) const;

  /// The text without the first matching key line of the first matching section; nullopt when
  /// there is no such key.
  std::optional<std::string> DeleteKey(std::string_view section, std::string_view key, size_t* at = nullptr) const;
  /// The text without the first matching section (header up to the next header); nullopt when
  /// there is no such section.
  std::optional<std::string> DeleteSection(std::string_view section, size_t* at = nullptr) const;

 private:
  enum class Kind { Blank, Header, Key, Other };
  struct Line {
    size_t start = 0, end = 0, next = 0;  // content [start, end), line end [end, next)
    Kind kind = Kind::Blank;
    std::string_view name;   // header name, key name, or the trimmed text of another line
    std::string_view value;  // key value, trimmed, quotes kept (both point into bytes_)
  };
  struct Section {
    std::string_view name;
    size_t header = 0;  // line index of the header (unused for the unnamed section)
    size_t first = 0;   // first line after the header
    size_t end = 0;     // line index of the next header, or the line count
    bool named = false;
  };

  void Parse();
  void ParseFrom(size_t pos);
  void ContinueFrom(const ProfileText& before, ProfileText* owned, size_t from, const Splice* splice);
  void BuildIndex();
  bool IndexAdded(size_t firstLine, size_t firstSection);
  const Section* Find(std::string_view section) const;
  const Line* FindKey(const Section& s, std::string_view key) const;
  std::vector<std::string> LinesOf(const Section& s) const;
  static bool IsComment(const Line& line);

  std::string bytes_;
  size_t bodyStart_ = 0;  // after the byte-order mark
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::vector<uint32_t> index_;  // open hash of section names -> first section + 1 (0 = free)
  // Open hash of (section, key name) -> the first key line of that name in the section + 1.
  std::vector<uint32_t> keyIndex_;
  std::vector<uint32_t> lineSection_;  // section of each key line (only key lines are read)
  size_t keyLines_ = 0;                // key lines counted in the index's size
};

}  // namespace vpm::platform
