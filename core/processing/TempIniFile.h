// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary INI-format file of a processing step, kept in memory and written to disk once.
// Writing it key by key through the profile functions rewrites the whole file (and waits for the
// disk) on every key, and once it is large the IniStore collects every key and merges them into
// the file at the end; a step that writes thousands of keys would spend its time there. This
// class applies each write to the bytes in memory exactly as WriteINIString would apply it to the
// file (the same text edits), so the files that reach the disk hold the same bytes:
// - below the size where WriteINIString hands writes to the IniStore, the profile functions' edit;
// - from that size on, the file is written as it stands (as WriteINIString leaves it there) and
//   the IniStore's edits follow in memory: a new key of the section that ends the text, a new
//   section, a key of that last section written again. Save() writes the result in the one
//   rewrite the IniStore's flush makes (the text at the switch kept as the ".BVD" backup). Any
//   other write (a deletion, a key of an earlier section) hands the writes held so far to the
//   IniStore as they were made, and the real WriteINIString takes over.
//
// Nothing else may read or write the file until Save(), nor collect IniStore writes for another
// file meanwhile (they would have written this one's out): its bytes on disk are stale meanwhile.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vpm {

class TempIniFile {
 public:
  /// The file (Windows path). Nothing is read or written yet; the file counts as missing until
  /// Replace() or a Write().
  explicit TempIniFile(std::string file);
  /// Writes held past the switch are written out (the IniStore would have) when Save() was not
  /// reached.
  ~TempIniFile();
  TempIniFile(const TempIniFile&) = delete;
  TempIniFile& operator=(const TempIniFile&) = delete;

  /// Takes the file's bytes as they are on disk (a missing file stays missing); nothing is
  /// written back unless a write changes them. Throws RuntimeError when it cannot be read.
  void Load();

  /// The file now holds exactly these bytes, as when it is written whole (a section copy).
  void Replace(std::string bytes);

  /// WriteINIString(section, key, value, file) on the file as it stands: a missing file is
  /// created; the profile functions' edit below 63999 bytes, the IniStore's from there on.
  /// Returns what WriteINIString returns (false for a key or value it refuses). Errors show the
  /// messages WriteINIString and the IniStore's flush show.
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

  /// Room for this many bytes of text in all, so that a file built key by key is not copied as it
  /// grows.
  void Reserve(size_t bytes) { text_.reserve(bytes); }

  bool Exists() const { return state_ != State::Missing; }
  /// The bytes while the file is held in memory (tests).
  const std::string& Bytes() const { return text_; }

 private:
  // Memory: below the switch, the profile functions' edits; Store: past it, the IniStore's edits
  // held in memory (the text at the switch is on disk); Disk: the real functions write the file.
  enum class State { Missing, Memory, Store, Disk };

  // Adds a key without parsing the text again when the edit the profile functions make is known
  // to be an append: a new section at the end, or a new key of the section appended last.
  // Returns false when the write needs the full edit.
  bool Append(const std::string& section, const std::string& key, const std::string& value);
  // What the appends need to know of the text, taken from a parse of it.
  void Index(const std::vector<std::string>& sectionNames);

  // The switch to the IniStore's edits: the text goes to disk as it stands. Throws RuntimeError.
  void EnterStore();
  // The IniStore's edit of one write in memory: what WriteINIString returns, or nullopt when the
  // edit is not one kept in memory.
  std::optional<bool> StoreWrite(const std::string& section, const std::string& key, const std::string& value);
  // Hands the writes held since the switch to the IniStore as WriteINIString would have
  // collected them (the file holds the text at the switch); the file is then on Disk.
  void HandOver();
  // Writes the held edits out as the IniStore's flush does (nothing when the text is the one at
  // the switch); the file is then on Disk. False, after the flush's message, when that failed.
  bool WriteOutStore();
  // Names in the text, found without regard to case: an open hash table of (hash, start of the
  // name's line + 1; 0 = free). The names themselves are read from the text.
  class NameTable {
   public:
    void Clear();
    // The entry (line start + 1) of the name, or nullptr; nameAt(line start) reads a name.
    template <typename NameAt>
    size_t* Find(std::string_view name, size_t hash, NameAt&& nameAt);
    void Add(size_t hash, size_t lineStart);
    // The lines after `start` moved by a change of that line's length.
    void Moved(size_t start, size_t oldLength, size_t newLength);

   private:
    struct Slot {
      size_t hash = 0, at = 0;
    };
    std::vector<Slot> slots_;
    size_t count_ = 0;
  };
  std::string_view KeyAt(size_t lineStart) const;
  std::string_view HeaderNameAt(size_t lineStart) const;
  void ClearStore();

  std::string file_;
  State state_ = State::Missing;
  std::string text_;
  bool dirty_ = false;                        // the bytes in memory differ from the file on disk
  bool indexed_ = false;                      // the three below describe text_
  std::unordered_set<std::string> sections_;  // upper-cased section names
  std::string lastSection_;                   // upper-cased name of the section appended last
  std::unordered_set<std::string> lastKeys_;  // its upper-cased keys ("" name: none known)

  // Store state. The text at the switch ends at tail_ (moved by the lines changed before it);
  // after it come only the appended lines and headers.
  size_t tail_ = 0;
  NameTable headers_;        // every header ending in "]", by the name between the brackets
  std::string lastName_;     // the name of the header that ends the text, when the IniStore edits
  bool lastUsable_ = false;  // that section (the first header of a name, ending in "]")
  bool lastNew_ = false;     // the last section was added after the switch; its header's name is
  size_t firstKeyAt_ = 0;    // that of the write of its first line, which starts here
  std::string switchLast_;   // the name of the section that ended the text at the switch
  NameTable keys_;           // the last section's keys, each at its first line
  // Lines of the text at the switch rewritten in place: where they start and their text then.
  std::vector<std::pair<size_t, std::string>> replaced_;
  size_t moves_ = 0;  // rewrites in memory that changed a line's length
};

}  // namespace vpm
