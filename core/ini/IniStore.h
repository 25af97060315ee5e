// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The IniStore: our own INI engine for files too large for the profile functions. Reads keep one
// file in memory with the position of every section ("the section cache"), rebuilt whenever the
// file's name changes or the file may have changed (platform::CheckFile). Building it looks at the
// header lines only; what a read needs of the lines between them is noted at that read. Writes are collected per
// file and applied in one rewrite of the file through its ".$BK" temporary file, keeping the
// previous version as the ".BVD" backup; key and section deletions are applied at once.
//
// Reading rules: lines end with CR LF only; a section header is a line whose first non-blank
// character is "["; a key line is any other line holding "="; names compare by upper case. A
// value is the text between the first and the second "=" of its line, not trimmed. The writer finds sections and keys
// by the same rules, so what a write changes is what a read returns.
//
// The collected writes live in the platform's write-behind (platform/IniWriteBehind.h). They reach
// the disk when a write for another file begins, before the same file is read again through this
// module, GetINIString or the section readers, before any file operation of the platform layer
// touches the file, before an outside program starts, and when the operation that collected them
// ends: the owners of operations (processing, the sound editors, ShutDown, the headless command,
// vpm-ini) call FlushIniWrites(). Code that reads a file by other means than the platform layer
// must call FlushPendingWritesFor(file) first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/IniWriteBehind.h"
#include "runtime/Conversions.h"

namespace vpm {

/// One section header of the cached file.
struct SectionEntry {
  std::string key;     ///< the trimmed header line in upper case ("[SCENEINFO]")
  int32_t pos = 0;     ///< scan position of the line after the header
  std::string header;  ///< the trimmed header line as written ("[SceneInfo]")
  /// A bit per name start (NameStartBit) of the lines a key read of this section looks at: a key
  /// whose bit is not set is in none of them.
  uint64_t nameStarts = 0;
};

/// One collected change: the section and key as the caller gave them, and the value.
using PendingEntry = platform::PendingIniEntry;

/// The module's process-wide state.
struct IniStoreState {
  std::string CachedFile;    ///< file the section cache describes; "" = no cache
  uint64_t CachedStamp = 0;  ///< that file's version (platform::CheckFile) when the cache was built
  /// The sections in file order, the first of equal headers only. The module keeps them as
  /// positions in FileText; this list of copies is made when the state is looked at through
  /// IniStore() or BuildSectionsCache().
  std::vector<SectionEntry> Sections;
  /// Trimmed header line -> entry, without regard to case; the views point into the entries'
  /// headers. Made when the state is looked at through IniStore().
  std::unordered_map<std::string_view, size_t, NoCaseHash, NoCaseEqual> SectionIndex;
  std::string FileText;  ///< the whole text of CachedFile
  int32_t ScanPos = 1;   ///< 1-based position used by the scans
  // The collection of the platform's write-behind, under the names this module has always used:
  // the file whose changes are being collected, the changes in the order first written, and
  // whether a change for PendingFile has been collected.
  const std::string& PendingFile = platform::IniWriteBehind().File;
  const std::vector<PendingEntry>& PendingWrites = platform::IniWriteBehind().Writes;
  const bool& PendingDirty = platform::IniWriteBehind().Dirty;
};

/// The state (tests look at it).
const IniStoreState& IniStore();

/// Reads a value into buffer (default when the section or key is missing), cut to size
/// characters; returns the length placed in buffer. Key "": the section's lines; section "":
/// the section names (see GetINISectionEm). An unexpected error shows "Unexpected error in
/// GetINIStringEm. " with the description and returns 0.
int32_t GetINIStringEm(const std::string& section, const std::string& key, const std::string& defaultValue,
                       std::string& buffer, int32_t size, const std::string& file);

/// Collects a change for file (a change for another file first applies those collected so far).
/// Key and value "": deletes the section at once; value "": deletes the key at once; otherwise a
/// repeated write of the same section and key replaces the value collected before. Returns false
/// when a deletion fails, a name or value holds a line break, or the key would not read back as
/// itself (it holds "=" or starts with "[" or ";").
bool WriteINIStringEm(const std::string& section, const std::string& key, const std::string& value,
                      const std::string& file);

/// GetINIStringEm for a caller that has just taken the file's version (platform::StampFile).
int32_t GetINIStringEmAt(const std::string& section, const std::string& key, const std::string& defaultValue,
                         std::string& buffer, int32_t size, const std::string& file, uint64_t version);

/// The values of one key in the numbered sections prefix & 1 ... prefix & last, found in one pass
/// over the cached file's sections (no lookup per section name): `found` holds, in file order,
/// each n in [1, last] whose section exists and what GetINIStringEmAt(prefix & n, key, "", ...,
/// size, file, version) places in buffer for it. A numbered section that is not listed reads as
/// "". nullopt when the file's cache cannot be made or the key is empty (the caller then reads
/// value by value, which reports the failure).
struct NumberedValues {
  std::vector<std::pair<int64_t, std::string>> found;
};
std::optional<NumberedValues> GetNumberedINIStringsEmAt(const std::string& prefix, const std::string& key, int64_t last,
                                                        int32_t size, const std::string& file, uint64_t version);

/// Calls fn with each entry of the list GetINISectionNamesEm gives for the whole file (a name
/// holding NUL bytes as the pieces between them), without building the list. Nothing when the
/// file cannot be read.
void ForEachINISectionNameEm(const std::string& file, const std::function<void(std::string_view)>& fn);

/// Every line of the section (blank lines included), each followed by NUL, then a final NUL. When
/// that is longer than size: the first size - 2 characters and two NULs, result size - 2;
/// otherwise the result is the length less the final NUL. A missing section gives 0.
int32_t GetINISectionEm(const std::string& section, std::string& buffer, int32_t size, const std::string& file);

/// The lines of every section of that name in file order (the cache knows the first one only),
/// each list as GetINISectionEm gives it but whole, however long. Empty when there is none.
std::vector<std::vector<std::string>> GetINISectionsEm(const std::string& section, const std::string& file);

/// GetINISectionsEm with each line a view into the cached text instead of a string of its own.
/// The views are valid until the next call of this module.
std::vector<std::vector<std::string_view>> GetINISectionViewsEm(const std::string& section, const std::string& file);

/// Every section name in file order, each followed by NUL, then a final NUL; cut as above.
int32_t GetINISectionNamesEm(std::string& buffer, int32_t size, const std::string& file);

/// Removes the key's lines from every section of that name, rewriting the file at once.
/// Returns false when the file cannot be read or rewritten.
bool DeleteINIKeyEm(const std::string& section, const std::string& key, const std::string& file);
/// Removes every section of that name, header included, rewriting the file at once.
bool DeleteINISectionEm(const std::string& section, const std::string& file);

/// The whole text of file as the section cache holds it, read again only when the cache is not
/// current (collected changes are applied first). Empty when the file cannot be read.
const std::string& CachedFileText(const std::string& file);

/// Reads file and notes where each section starts (shown in IniStore().Sections). A file that
/// cannot be read gives an empty cache (every read then finds nothing).
void BuildSectionsCache(const std::string& file);
/// Forgets the section caches (the current and the one put aside) and gives their memory back,
/// so the next read rebuilds them.
void ClearSectionsCache();

/// Applies the collected changes to PendingFile and forgets them. Returns false (after showing
/// "Unexpected error in ApplyPendingWrites for file: ...") when the file could not be rewritten.
bool FlushPendingWrites();

/// Applies the collected changes when they belong to file (same file name, without regard to
/// case). Returns false when applying them failed.
bool FlushPendingWritesFor(const std::string& file);
/// Applies every collected change: the owner of an operation that wrote INI values calls it when
/// the operation ends, and the program before it ends.
bool FlushIniWrites();

/// The rewrite files of a file: base & ".$BK" (temporary) and base & ".BVD" (backup), where base
/// is the file's drive, folder and name up to its first ".".
std::string RewriteTempFile(const std::string& file);
std::string RewriteBackupFile(const std::string& file);

}  // namespace vpm
