// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The write-behind of large INI files: the IniStore collects changes to one file here and they
// reach the disk in one rewrite of the file through its ".$BK" temporary file, keeping the
// previous version as the ".BVD" backup. It lives in the file layer so that every file operation
// of this layer that reads, measures, stamps, copies, renames, replaces or deletes a file, and
// every start of an outside program, first writes out the changes collected for it (see
// BeforeAccess in platform/AccessHook.h); nothing above has to be called for that.
//
// The owners of operations that collect writes (processing, the sound editors, ShutDown, the
// headless command, vpm-ini) flush at their end with FlushIniWrites (ini/IniStore.h). As a last
// resort, collected changes are written out when the process ends through exit().
//
// The line rules are the IniStore's (ini/IniStore.h): lines end with CR LF only, a header is a line
// whose first non-blank character is "[", a key line any other line holding "=", names compare
// without regard to case.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Conversions.h"

namespace vpm::platform {

/// One collected change: the section and key as the caller gave them, and the value.
struct PendingIniEntry {
  std::string section, name, value;
  size_t next = SIZE_MAX;  ///< the next entry of the same section in Writes, SIZE_MAX for none
};

/// The changes collected for one section (its name trimmed, without regard to case).
struct PendingIniSection {
  std::string name;                          ///< trimmed, as first written
  uint32_t nameHash = 0;                     ///< HashNoCase of the name (cut to 32 bits)
  size_t first = SIZE_MAX, last = SIZE_MAX;  ///< its entries in Writes, linked in the order first written
  size_t count = 0;
  /// Trimmed key name -> its entry in Writes, without regard to case; kept once the section has
  /// more entries than a look along them costs.
  std::unordered_map<std::string, size_t, NoCaseHash, NoCaseEqual> keys;
};

/// The changes being collected (one file at a time).
struct IniWriteBehindState {
  std::string File;                     ///< the file whose changes are being collected
  std::vector<PendingIniEntry> Writes;  ///< in the order first written
  /// The changes grouped by section as they are collected, in the order first written.
  std::vector<PendingIniSection> Sections;
  /// Trimmed section name -> its group: an open hash table of group numbers + 1 (0 = free), its
  /// size a power of two.
  std::vector<uint32_t> SectionSlots;
  bool Dirty = false;  ///< true once a change for File has been collected
};

/// The state (the IniStore and tests look at it).
const IniWriteBehindState& IniWriteBehind();

/// Starts collecting for file: changes collected for another file are written out first. Marks
/// the collection dirty.
void BeginIniWrites(const std::string& file);
/// Collects a change for the file BeginIniWrites named; a repeated write of the same section and
/// key replaces the value collected before. The caller has checked the names and the value.
void CollectIniWrite(const std::string& section, const std::string& key, const std::string& value);

/// The whole text of a file as a reader of it holds it, read when the file was at `version`
/// (CheckFile).
struct KnownIniText {
  std::string file;
  uint64_t version = 0;
  std::string text;
};

/// Writes the collected changes out and forgets them. Returns false (after showing "Unexpected
/// error in ApplyPendingWrites for file: ...") when the file could not be rewritten. With `known`
/// naming the collection's file exactly and the file still at its version, the rewrite starts
/// from that text (taken from it) instead of reading the file again; a rewrite that changes
/// nothing leaves the text for TakeRewrittenIniText.
bool FlushIniWriteBehind(KnownIniText* known = nullptr);
/// FlushIniWriteBehind when the changes belong to file (same last path component, without regard
/// to case: two spellings of one file must never see each other stale).
bool FlushIniWriteBehindFor(const std::string& file);
/// True while collected changes are being written out (the rewrite's own file accesses).
bool ApplyingIniWrites();
/// The text the last flush wrote to file, when the file is still at that version (the IniStore's
/// reader takes it instead of reading the file back). Given once.
std::optional<std::string> TakeRewrittenIniText(const std::string& file, uint64_t version);

/// The rewrite files of a file: base & ".$BK" (temporary) and base & ".BVD" (backup), where base
/// is the file's drive, folder and name up to its first ".".
std::string IniRewriteTempFile(const std::string& file);
std::string IniRewriteBackupFile(const std::string& file);
/// Writes the new text of file through its ".$BK" file and keeps the old one as ".BVD".
void RewriteIniFile(const std::string& file, const std::string& text);
/// RewriteIniFile for a writer that made the new text itself, as a flush makes it from collected
/// changes: the text is then kept for TakeRewrittenIniText as a flush's is. Throws RuntimeError
/// when the file cannot be rewritten.
void RewriteIniFileKeepingText(const std::string& file, std::string text);

// The IniStore's line rules, shared by its reader and this writer.
inline constexpr const char* kIniLineEnd = "\r\n";

/// The text without blanks (spaces only) at either end.
inline std::string_view TrimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

/// Element 0 (before the first "=") or element 1 (between the first and the second "=") of a line.
inline std::string_view IniField(std::string_view line, int index) {
  size_t eq = line.find('=');
  if (index == 0) return eq == std::string_view::npos ? line : line.substr(0, eq);
  if (eq == std::string_view::npos) return {};
  std::string_view rest = line.substr(eq + 1);
  return rest.substr(0, rest.find('='));
}

/// A section header line: its first non-blank character is "[".
inline bool IsIniHeaderLine(std::string_view line) {
  size_t i = line.find_first_not_of(' ');
  return i != std::string_view::npos && line[i] == '[';
}

/// Calls fn(line) for every CR LF line of text (a last line without CR LF included).
template <typename Fn>
void ForEachIniLine(const std::string& text, Fn&& fn) {
  for (size_t pos = 0; pos < text.size();) {
    size_t e = text.find(kIniLineEnd, pos);
    std::string_view line(text.data() + pos, (e == std::string::npos ? text.size() : e) - pos);
    fn(line);
    pos = e == std::string::npos ? text.size() : e + 2;
  }
}

}  // namespace vpm::platform
