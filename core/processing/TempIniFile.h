// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary INI-format file of a processing step, kept in memory while it is small and written
// to disk once. Writing a small file key by key through the profile functions rewrites the whole
// file (and waits for the disk) on every key; a step that writes thousands of keys would spend
// its time there. This class applies each write to the bytes in memory exactly as
// WriteINIString would apply it to the file (the same text edits), so the file that reaches the
// disk holds the same bytes. From the size where WriteINIString hands writes to the IniStore on,
// the file goes to disk and the real WriteINIString takes over (the IniStore collects changes in
// memory itself).
//
// Nothing else may read or write the file until Save(): its bytes on disk are stale meanwhile.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vpm {

class TempIniFile {
 public:
  /// The file (Windows path). Nothing is read or written yet; the file counts as missing until
  /// Replace() or a Write().
  explicit TempIniFile(std::string file);

  /// Takes the file's bytes as they are on disk (a missing file stays missing); nothing is
  /// written back unless a write changes them. Throws RuntimeError when it cannot be read.
  void Load();

  /// The file now holds exactly these bytes, as when it is written whole (a section copy).
  void Replace(std::string bytes);

  /// WriteINIString(section, key, value, file) on the file as it stands: a missing file is
  /// created; the profile functions' edit below 63999 bytes, the IniStore's from there on.
  /// Returns what WriteINIString returns (false for a key or value it refuses).
  bool Write(const std::string& section, const std::string& key, const std::string& value);

  /// AppendINISectionToFile(section, file, destination) for a destination kept in `destination`:
  /// appends "[section]" and the section's lines as that copy reads them. Returns false when the
  /// section is missing or empty; a missing or unreadable file shows "Unexpected error in
  /// AppendINISectionToFile <number> - <description>" and returns false.
  bool AppendSectionTo(const std::string& section, std::string& destination);

  /// Puts the bytes on disk (one atomic write) and applies changes the IniStore collected for
  /// the file. Throws RuntimeError when the file cannot be written.
  void Save();
  /// Save() for the closing part of a step that already failed: errors are ignored.
  void SaveQuietly() noexcept;

  bool Exists() const { return state_ != State::Missing; }
  /// The bytes while the file is held in memory (tests).
  const std::string& Bytes() const { return text_; }

 private:
  enum class State { Missing, Memory, Disk };

  // Adds a key without parsing the text again when the edit the profile functions make is known
  // to be an append: a new section at the end, or a new key of the section appended last.
  // Returns false when the write needs the full edit.
  bool Append(const std::string& section, const std::string& key, const std::string& value);
  // What the appends need to know of the text, taken from a parse of it.
  void Index(const std::vector<std::string>& sectionNames);

  std::string file_;
  State state_ = State::Missing;
  std::string text_;
  bool dirty_ = false;                        // the bytes in memory differ from the file on disk
  bool indexed_ = false;                      // the three below describe text_
  std::unordered_set<std::string> sections_;  // upper-cased section names
  std::string lastSection_;                   // upper-cased name of the section appended last
  std::unordered_set<std::string> lastKeys_;  // its upper-cased keys ("" name: none known)
};

}  // namespace vpm
