// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our own profile functions, standing in for the Windows ones the program calls by name. They
// read and write INI-format files exactly as the Windows functions do for everything the program
// relies on (see ProfileText.h for the reading rules). Paths are Windows paths; a name without a
// folder means the Windows folder (WindowsFolder()). Parsed files are cached and checked against
// the file's size, inode and nanosecond modification time on every call, so a change made by
// anyone else is seen at once. Writes reach the disk before the call returns, through a
// temporary file in the same folder and a rename (unless the file's writes are being collected
// for an operation, see BeginProfileWrites).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vpm::platform {

/// Reads one value into buffer (size characters including the NUL). Missing file, section or key:
/// the default with its trailing blanks removed (a null default gives ""). Returns the number of
/// characters placed before the NUL; a value that does not fit is cut to size - 1 characters.
/// A null key lists the section's key names, a null section lists the section names (each
/// followed by NUL, then a final NUL; a list that does not fit returns size - 2).
uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                  uint32_t size, const char* file);
/// GetPrivateProfileStringA (a key's value) for a caller that has just taken the file's stamp
/// (StampFile; version 0: missing): the file is not checked a second time for the same read.
uint32_t GetPrivateProfileStringAt(const char* section, const char* key, const char* defaultValue, char* buffer,
                                   uint32_t size, const std::string& file, uint64_t version);

/// Sets a key (value "" keeps the key with an empty value), deletes a key (null value) or a whole
/// section (null key). Returns 1 on success, including when nothing had to change; 0 when the
/// write fails (missing folder, read-only or unreadable file, a line break in a name or value, an
/// empty key or one that would not read back as the same key). Section, key and value all null:
/// forgets what is cached of the file and returns 0.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);

/// The lines of a section ("key=value" trimmed, comments and blank lines left out), each followed
/// by NUL, then a final NUL; returns the count without the final NUL. Missing or empty: "\0\0", 0.
uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, uint32_t size, const char* file);

/// Every section name in file order, each followed by NUL, then a final NUL. Missing or empty
/// file: a single NUL and 0.
uint32_t GetPrivateProfileSectionNamesA(char* buffer, uint32_t size, const char* file);

/// The lines of every section of that name in file order, each list as GetPrivateProfileSection
/// gives it but whole, however long (no buffer). Empty when the file or section is missing.
std::vector<std::vector<std::string>> GetProfileSections(const std::string& section, const std::string& file);

/// The file a profile call works on: a name without a folder lies in the Windows folder.
std::string ProfilePath(const std::string& file);

/// The whole text of a file as the profile functions have it cached, read only when the cache is
/// not current; nullptr when the file is missing or unreadable.
std::shared_ptr<const std::string> ProfileFileText(const std::string& file);

// Collecting the writes of one file for the length of an operation (ini/IniWriteScope.h owns
// the scope). While a file is collected, a write to it that the file already exists for changes
// the text in memory exactly as the write-through would (same edits, same order, same refusals)
// and the file is written whole once, through a temporary file and a rename, when the collection
// is written out. Every reader in this process sees the collected text: the profile functions
// read it from memory, and every platform file operation on the file (BeforeAccess) and every
// start of an outside program write it out first; so does the end of the process through exit().

/// Starts collecting the writes of file (a path as ProfilePath gives it); calls nest.
void BeginProfileWrites(const std::string& file);
/// Ends one BeginProfileWrites of file; the last one forgets what is still collected (the
/// caller has written it out or reported that it could not).
void EndProfileWrites(const std::string& file);
/// The text collected for file and not written yet; nullptr when there is none.
std::shared_ptr<const std::string> CollectedProfileText(const std::string& file);
/// Writes out what is collected for file, flushed to the disk (a key written on its own is not:
/// the one write of an operation can afford what thousands of key writes cannot). Throws
/// RuntimeError when it cannot be written (the
/// text stays collected), and also when an earlier write-out of it made by a file operation or a
/// program start failed since the last call (the file then missed changes for a while).
void WriteOutProfileWrites(const std::string& file);
/// Forgets what is collected for file without writing it (after a failure was reported).
void DiscardProfileWrites(const std::string& file);
/// For the file operations (platform/AccessHook.h): writes out what is collected for any
/// spelling of winPath (same last path component without regard to case), or for every file.
/// A failure keeps the text collected and is given by the next WriteOutProfileWrites.
/// WriteOutProfileWritesFor returns true when it wrote (or tried to write) a file out.
bool WriteOutProfileWritesFor(const std::string& winPath);
void WriteOutAllProfileWrites();

/// Forgets every cached file (tests); collected text is written out first.
void ClearProfileCache();
/// How many times a file's text has been parsed since the start (tests and benchmarks).
size_t ProfileParseCount();
/// How many whole-file writes the profile functions have made since the start (tests).
size_t ProfileWriteCount();

}  // namespace vpm::platform
