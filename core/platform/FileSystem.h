// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and folders by Windows path. Operations that can fail throw vpm::RuntimeError with the
// number the classic runtime gives (53 File not found, 70 Permission denied, 76 Path not found,
// 61 Disk full, 75 Path/File access error); the query functions never throw.
#include <cstdint>
#include <string>
#include <vector>

namespace vpm::platform {

/// File attribute bits as Windows reports them.
enum FileAttr : int {
  kAttrNormal = 0,
  kAttrReadOnly = 1,
  kAttrHidden = 2,
  kAttrSystem = 4,
  kAttrDirectory = 16,
  kAttrArchive = 32,
};

bool FileExists(const std::string& winPath);    ///< a regular file exists there
bool FolderExists(const std::string& winPath);  ///< a folder exists there

/// Length in bytes (FileLen). Throws 53 when the file is missing.
int64_t FileLen(const std::string& winPath);

/// Attributes (GetAttr): read-only = no write permission bit; archive always; hidden and system
/// from the `user.DOSATTRIB` extended attribute where the file system keeps one. Throws 53.
int GetAttr(const std::string& winPath);
/// SetAttr: bit 1 clears/sets the write permission bits; hidden/system are stored in
/// `user.DOSATTRIB` when the file system supports it (silently ignored otherwise). Throws 53/70.
void SetAttr(const std::string& winPath, int attributes);

/// Last-modified stamp in the general date format "M/D/YYYY h:mm:ss AM" (local time, seconds).
/// Throws 53 when missing.
std::string FileDateTime(const std::string& winPath);

/// A moment (seconds since 1970, UTC) in the general date format "M/D/YYYY h:mm:ss AM", local
/// time, 12-hour clock ("3/7/2026 9:05:01 PM"; midnight is "12:00:00 AM").
std::string GeneralDate(int64_t unixSeconds);

/// Identity of a file's current content for caches: changes whenever size, inode or the
/// nanosecond modification time changes. "" when the file is missing.
std::string FileIdentity(const std::string& winPath);

/// Copies a file (FileCopy), replacing the destination when `overwrite`; the destination is
/// written to a temporary file in its folder first and then renamed into place. The copy keeps
/// the source's permission bits, hidden/system marks and modification time, as Windows does.
/// Throws 53 (source missing), 58 (destination exists and not `overwrite`), 70 (destination
/// read-only or a folder), 76 (destination folder missing). Without `sync` the copy is not
/// flushed to the disk before it is renamed into place: only for a working copy that is rewritten
/// whole (through a flushed replacement) before it may replace anything.
void CopyFile(const std::string& fromWin, const std::string& toWin, bool overwrite = true, bool sync = true);
/// Renames or moves a file or folder (Name ... As); a change of letter case only is allowed.
/// Throws 53 when the source is missing, 58 when the target exists, 76 when its folder is missing.
void RenameFile(const std::string& fromWin, const std::string& toWin);
/// Renames over an existing file in one step (the atomic replace of a temporary file); the
/// result keeps the replaced file's permission bits. Throws 70 when the target is read-only.
void ReplaceFile(const std::string& tempWin, const std::string& targetWin);
/// Deletes a file, read-only or not (DeleteFile with force). Throws 53 when missing or a folder.
void DeleteFile(const std::string& winPath);
/// Creates a folder (MkDir). Throws 75 when it exists, 76 when the parent is missing.
void CreateFolder(const std::string& winPath);
/// Deletes a folder with everything inside, read-only files and folders included (DeleteFolder
/// with force). A link to a folder is removed itself, not what it points to. Throws 76 when
/// there is no folder there.
void DeleteFolder(const std::string& winPath);

/// Whole file as bytes. Throws 53 / 70, 75 for a folder.
std::string ReadFile(const std::string& winPath);
/// Writes a file whole through a temporary file in the same folder and a rename: a failure
/// leaves the old file as it was. The new file keeps the old one's permission bits and
/// hidden/system marks. Throws 76 when the folder is missing, 61 when the disk is full, 70 when
/// the file is read-only (as Windows refuses to write one), 75 when it is a folder.
/// `sync` false skips the flush to disk (the rename still replaces the file whole; the system
/// writes the data back in its own time): for the many small rewrites of the profile functions.
void WriteFileAtomic(const std::string& winPath, const std::string& bytes, bool sync = true);
/// Appends bytes to a file, creating it when missing. Throws as WriteFileAtomic.
void AppendFile(const std::string& winPath, const std::string& bytes);

/// A file kept open for appending, for a log written piece by piece through one run: the first
/// Append opens the file with AppendFile's checks, later ones write to the same open file while
/// the path still names it. A file deleted or replaced meanwhile is opened anew from its path, so
/// nothing is written into a file no one can see any more. Throws as AppendFile.
class AppendStream {
 public:
  AppendStream() = default;
  ~AppendStream();
  AppendStream(const AppendStream&) = delete;
  AppendStream& operator=(const AppendStream&) = delete;

  void Append(const std::string& winPath, const std::string& bytes);
  /// Lets go of the file (a later Append opens it again).
  void Close();

 private:
  std::string winPath_;
  std::string native_;
  int fd_ = -1;
};

/// Names of the files (not folders) in the folder of `winPattern` whose names match its last
/// component with the Windows wildcard rules ("*" any run, "?" one character, no regard to case;
/// "*.*" matches every name). Sorted without regard to case, as a file list box shows them.
/// Like the file list box, hidden files are left out: names starting with "." (hidden under
/// Wine) and files marked hidden or system. A missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& winPattern);
/// Names of the sub-folders of a folder, sorted the same way.
std::vector<std::string> ListFolders(const std::string& winFolder);

/// Windows wildcard match of one name against one pattern, no regard to case. As on Windows a
/// pattern ending in ".*" also matches names without an extension ("*.*" matches "README",
/// "Dune.*" matches "Dune"), and one ending in "." matches only names without a dot.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace vpm::platform
