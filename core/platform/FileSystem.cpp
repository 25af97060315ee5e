// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/AccessHook.h"
#include "platform/Faults.h"
#include "platform/NativeFile.h"
#include "platform/NativeNames.h"
#include "platform/ScratchFiles.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace fs = std::filesystem;

namespace vpm::platform {
namespace {

constexpr const char* kDosAttrib = "user.DOSATTRIB";
constexpr int kDosAttribMask = kAttrHidden | kAttrSystem;

[[noreturn]] void Fail(int number) {
  throw RuntimeError(number);
}
[[noreturn]] void FailErrno(int err) {
  throw RuntimeError(RuntimeErrorFromErrno(err));
}

// The native path of a Windows path; a drive without a mapping is a missing path (76).
std::string NativeOrThrow(const std::string& winPath) {
  auto native = ToNative(winPath);
  if (!native) Fail(kErrPathNotFound);
  return *native;
}

// The last component of a Windows path, as given.
std::string WinLeaf(const std::string& winPath) {
  size_t pos = winPath.find_last_of("\\/");
  std::string leaf = pos == std::string::npos ? winPath : winPath.substr(pos + 1);
  if (pos == std::string::npos && leaf.size() >= 2 && leaf[1] == ':') leaf = leaf.substr(2);
  return leaf;
}

bool IsReadOnly(const struct stat& st) {
  return (st.st_mode & 0222) == 0;
}

// The folder that will hold `native` must exist (76 otherwise, also for a file in its place).
void RequireParentFolder(const std::string& native) {
  struct stat st;
  if (stat(NativeParent(native).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) Fail(kErrPathNotFound);
}

// Reads "0x22" (Wine), "0x20" followed by binary data (Samba) or a decimal number.
int ParseDosAttrib(const std::string& value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  int base = 10;
  if (i + 1 < value.size() && value[i] == '0' && (value[i + 1] == 'x' || value[i + 1] == 'X')) base = 16, i += 2;
  unsigned long result = 0;
  for (int digits = 0; i < value.size() && digits < 8; ++i, ++digits) {
    char c = value[i];
    int d = c >= '0' && c <= '9'                 ? c - '0'
            : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
    if (d < 0) break;
    result = result * base + static_cast<unsigned long>(d);
  }
  return static_cast<int>(result & 0xFFFF);
}

// The whole DOSATTRIB value, or "" when there is none (or the file system keeps none).
std::string ReadDosAttribValue(const std::string& native) {
  std::string value(64, '\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    ssize_t n = getxattr(native.c_str(), kDosAttrib, value.data(), value.size());
    if (n >= 0) {
      value.resize(static_cast<size_t>(n));
      return value;
    }
    if (errno != ERANGE) return "";
    ssize_t size = getxattr(native.c_str(), kDosAttrib, nullptr, 0);
    if (size <= 0 || size > 65536) return "";
    value.assign(static_cast<size_t>(size), '\0');
  }
  return "";
}

int ReadDosAttrib(const std::string& native) {
  return ParseDosAttrib(ReadDosAttribValue(native)) & kDosAttribMask;
}

bool Unsupported(int err) {
  return err == ENOTSUP || err == EOPNOTSUPP;
}

// Stores hidden/system as Wine does ("0x%x"); the value goes when nothing is left in it.
void WriteDosAttrib(const std::string& native, int bits) {
  std::string old = ReadDosAttribValue(native);
  int oldValue = ParseDosAttrib(old);
  if ((oldValue & kDosAttribMask) == bits) return;
  int value = (oldValue & ~kDosAttribMask) | bits;
  int rc;
  if (value == 0) {
    rc = lremovexattr(native.c_str(), kDosAttrib);
    if (rc != 0 && errno == ENODATA) rc = 0;
  } else {
    char text[16];
    int len = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    rc = lsetxattr(native.c_str(), kDosAttrib, text, static_cast<size_t>(len), 0);
  }
  if (rc != 0 && !Unsupported(errno)) FailErrno(errno);
}

// Carries hidden/system over to a file that takes another's place (best effort).
void CopyDosAttrib(const std::string& fromNative, int toFd) {
  std::string value = ReadDosAttribValue(fromNative);
  if (!value.empty()) fsetxattr(toFd, kDosAttrib, value.data(), value.size(), 0);
}

// Checks a file that is about to be replaced: 75 for a folder, 70 when read-only. Returns its
// permission bits, or the default ones for a new file.
mode_t CheckReplaceable(const std::string& native) {
  struct stat st;
  if (stat(native.c_str(), &st) != 0) {
    if (errno != ENOENT) FailErrno(errno);
    return 0666 & ~ProcessUmask();
  }
  if (S_ISDIR(st.st_mode)) Fail(kErrPathFileAccess);
  if (IsReadOnly(st)) Fail(kErrPermissionDenied);
  return st.st_mode & 0777;
}

// Copies an open file into a new temporary file beside `targetNative` and renames it into place.
void CopyInto(int srcFd, const struct stat& srcSt, const std::string& srcNative, const std::string& targetNative,
              bool sync) {
  NativeTempFile temp(targetNative);
  // Room for the whole of a small file (and one more byte to see its end), at most 1 MiB: a
  // larger buffer than the file would only be cleared and paged in for nothing.
  const auto fileSize = static_cast<size_t>(std::max<off_t>(srcSt.st_size, 0));
  std::string buffer(std::clamp<size_t>(fileSize + 1, 4096, 1 << 20), '\0');
  for (;;) {
    ssize_t n = read(srcFd, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno);
    }
    if (n == 0) break;
    WriteAllNative(temp.fd(), buffer.data(), static_cast<size_t>(n));
  }
  CopyDosAttrib(srcNative, temp.fd());
  timespec times[2] = {srcSt.st_atim, srcSt.st_mtim};
  futimens(temp.fd(), times);
  temp.Commit(srcSt.st_mode & 0777, sync);
}

int OpenForReading(const std::string& native, struct stat& st) {
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailErrno(errno);
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    FailErrno(err);
  }
  return fd;
}

// Copies a regular file's bytes into `to` (through CopyInto's temporary file and rename).
void CopyWhole(const std::string& from, struct stat& srcSt, const std::string& to, bool sync = true) {
  int fd = OpenForReading(from, srcSt);
  try {
    CopyInto(fd, srcSt, from, to, sync);
  } catch (...) {
    close(fd);
    throw;
  }
  close(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes every folder below `native` writable and searchable so that everything inside can go.
void OpenUpFolders(const std::string& native) {
  std::error_code ec;
  fs::permissions(native, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(native, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_directory(typeEc) && !it->is_symlink(typeEc))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, typeEc);
  }
}

std::string Upper(const std::string& s) {
  return UCase(s);
}

bool MatchPlain(const std::string& p, const std::string& n) {
  size_t pi = 0, ni = 0, starP = std::string::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi, ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::string::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

bool FileExists(const std::string& winPath) {
  auto native = ToNative(winPath);
  struct stat st;
  return native && stat(native->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& winPath) {
  auto native = ToNative(winPath);
  struct stat st;
  return native && stat(native->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileLen(const std::string& winPath) {
  BeforeAccess(winPath);
  std::string native = NativeOrThrow(winPath);
  struct stat st;
  if (stat(native.c_str(), &st) != 0) FailErrno(errno);
  if (!S_ISREG(st.st_mode)) Fail(kErrFileNotFound);
  return static_cast<int64_t>(st.st_size);
}

int GetAttr(const std::string& winPath) {
  std::string native = NativeOrThrow(winPath);
  struct stat st;
  if (stat(native.c_str(), &st) != 0) FailErrno(errno);
  int attr = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  if (!S_ISDIR(st.st_mode) && IsReadOnly(st)) attr |= kAttrReadOnly;
  return attr | ReadDosAttrib(native);
}

void SetAttr(const std::string& winPath, int attributes) {
  CheckFault(FileOp::SetAttr, winPath);
  // A link is taken to the file it names inside its folder (one that leads out is refused); the
  // changes themselves never follow a link, so one put in its place meanwhile is not passed through.
  std::string native = NativeWriteTarget(NativeOrThrow(winPath));
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) FailErrno(errno);
  if (S_ISLNK(st.st_mode)) Fail(kErrFileNotFound);  // a dangling link
  mode_t mode = st.st_mode & 07777;
  auto changeMode = [&](mode_t m) {
    if (fchmodat(AT_FDCWD, native.c_str(), m, AT_SYMLINK_NOFOLLOW) == 0) return;
    // Without /proc (or fchmodat2) the system cannot refuse the link itself: check, then change.
    struct stat now;
    if (errno != EOPNOTSUPP || lstat(native.c_str(), &now) != 0 || S_ISLNK(now.st_mode) ||
        chmod(native.c_str(), m) != 0)
      FailErrno(errno == EOPNOTSUPP ? EACCES : errno);
  };
  bool makeReadOnly = (attributes & kAttrReadOnly) != 0 && !S_ISDIR(st.st_mode);
  if (makeReadOnly) {
    // Mark first: a file without write permission may refuse new extended attributes.
    WriteDosAttrib(native, attributes & kDosAttribMask);
    if (mode & 0222) changeMode(mode & ~0222);
  } else {
    if (!S_ISDIR(st.st_mode) && (mode & 0222) == 0) changeMode(mode | S_IWUSR | (0022 & ~ProcessUmask()));
    WriteDosAttrib(native, attributes & kDosAttribMask);
  }
}

std::string GeneralDate(int64_t unixSeconds) {
  time_t t = static_cast<time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  return CStr(tm.tm_mon + 1) + "/" + CStr(tm.tm_mday) + "/" + CStr(tm.tm_year + 1900) + " " + CStr(hour12) + ":" +
         Format(tm.tm_min, "00") + ":" + Format(tm.tm_sec, "00") + (tm.tm_hour < 12 ? " AM" : " PM");
}

std::string FileDateTime(const std::string& winPath) {
  BeforeAccess(winPath);
  std::string native = NativeOrThrow(winPath);
  struct stat st;
  if (stat(native.c_str(), &st) != 0) FailErrno(errno);
  return GeneralDate(static_cast<int64_t>(st.st_mtim.tv_sec));
}

std::string FileIdentity(const std::string& winPath) {
  auto native = ToNative(winPath);
  struct stat st;
  if (!native || stat(native->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return std::to_string(st.st_size) + ":" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

void CopyFile(const std::string& fromWin, const std::string& toWin, bool overwrite, bool sync) {
  BeforeAccess(fromWin);
  BeforeAccess(toWin);
  CheckFault(FileOp::Copy, toWin);
  std::string from = NativeOrThrow(fromWin);
  std::string to = NativeWriteTarget(NativeOrThrow(toWin));
  struct stat srcSt;
  if (stat(from.c_str(), &srcSt) != 0) FailErrno(errno);
  if (!S_ISREG(srcSt.st_mode)) Fail(kErrFileNotFound);
  RequireParentFolder(to);
  struct stat dstSt;
  if (stat(to.c_str(), &dstSt) == 0) {
    if (S_ISDIR(dstSt.st_mode)) Fail(kErrPermissionDenied);
    if (!overwrite) Fail(kErrFileAlreadyExists);
    if (IsReadOnly(dstSt)) Fail(kErrPermissionDenied);
  }
  CopyWhole(from, srcSt, to, FlushesToDisk(toWin, sync));
}

void RenameFile(const std::string& fromWin, const std::string& toWin) {
  BeforeAccess(fromWin);
  BeforeAccess(toWin);
  CheckFault(FileOp::Rename, fromWin);
  std::string from = NativeOrThrow(fromWin);
  std::string to = NativeOrThrow(toWin);
  struct stat srcSt, dstSt;
  if (lstat(from.c_str(), &srcSt) != 0) FailErrno(errno);
  RequireParentFolder(to);
  if (lstat(to.c_str(), &dstSt) == 0) {
    if (!SameFile(srcSt, dstSt)) Fail(kErrFileAlreadyExists);
    // The same file under another letter case: give it the caller's spelling.
    to = NativeParent(to) + "/" + WinNameToNative(WinLeaf(toWin));
    if (to == from) return;
  }
  if (rename(from.c_str(), to.c_str()) == 0) return;
  if (errno != EXDEV) FailErrno(errno);
  if (!S_ISREG(srcSt.st_mode)) Fail(74);  // a folder cannot move to another file system in one step
  CopyWhole(from, srcSt, to);
  if (unlink(from.c_str()) != 0) FailErrno(errno);
}

void ReplaceFile(const std::string& tempWin, const std::string& targetWin) {
  BeforeAccess(tempWin);
  BeforeAccess(targetWin);
  CheckFault(FileOp::Rename, targetWin);
  std::string temp = NativeOrThrow(tempWin);
  std::string target = NativeWriteTarget(NativeOrThrow(targetWin));
  struct stat st;
  if (stat(temp.c_str(), &st) != 0) FailErrno(errno);
  if (!S_ISREG(st.st_mode)) Fail(kErrFileNotFound);
  RequireParentFolder(target);
  struct stat targetSt;
  bool targetExists = stat(target.c_str(), &targetSt) == 0;
  CheckReplaceable(target);
  if (targetExists) chmod(temp.c_str(), targetSt.st_mode & 0777);
  if (rename(temp.c_str(), target.c_str()) != 0) FailErrno(errno);
}

void DeleteFile(const std::string& winPath) {
  BeforeAccess(winPath);
  CheckFault(FileOp::Delete, winPath);
  std::string native = NativeOrThrow(winPath);
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) FailErrno(errno);
  if (S_ISDIR(st.st_mode)) Fail(kErrFileNotFound);
  if (unlink(native.c_str()) != 0) FailErrno(errno);
}

void CreateFolder(const std::string& winPath) {
  CheckFault(FileOp::CreateFolder, winPath);
  std::string native = NativeOrThrow(winPath);
  struct stat st;
  if (lstat(native.c_str(), &st) == 0) Fail(kErrPathFileAccess);
  RequireParentFolder(native);
  if (mkdir(native.c_str(), 0777) != 0) FailErrno(errno);
}

void DeleteFolder(const std::string& winPath) {
  CheckFault(FileOp::DeleteFolder, winPath);
  std::string native = NativeOrThrow(winPath);
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) Fail(kErrPathNotFound);
  if (S_ISLNK(st.st_mode)) {
    struct stat target;
    if (stat(native.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) Fail(kErrPathNotFound);
    if (unlink(native.c_str()) != 0) FailErrno(errno);
    return;
  }
  if (!S_ISDIR(st.st_mode)) Fail(kErrPathNotFound);
  OpenUpFolders(native);
  std::error_code ec;
  fs::remove_all(native, ec);
  if (ec) FailErrno(ec.value());
}

std::string ReadFile(const std::string& winPath) {
  BeforeAccess(winPath);
  CheckFault(FileOp::Read, winPath);
  std::string native = NativeOrThrow(winPath);
  struct stat st;
  int fd = OpenForReading(native, st);
  std::string bytes;
  if (S_ISDIR(st.st_mode)) {
    close(fd);
    Fail(kErrPathFileAccess);
  }
  if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      FailErrno(err);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

void WriteFileAtomic(const std::string& winPath, const std::string& bytes, bool sync) {
  BeforeAccess(winPath);
  CheckFault(FileOp::Write, winPath);
  std::string native = NativeWriteTarget(NativeOrThrow(winPath));
  RequireParentFolder(native);
  mode_t mode = CheckReplaceable(native);
  sync = FlushesToDisk(winPath, sync);
  NativeTempFile temp(native);
  WriteAllNative(temp.fd(), bytes.data(), bytes.size());
  CopyDosAttrib(native, temp.fd());
  temp.Commit(mode, sync);
}

namespace {

// The native paths of SetScratchFiles.
std::vector<std::string>& ScratchFiles() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

void SetScratchFiles(const std::vector<std::string>& winPaths) {
  std::vector<std::string> natives;
  for (const std::string& win : winPaths)
    if (std::optional<std::string> native = ToNative(win)) natives.push_back(*native);
  ScratchFiles() = std::move(natives);
}

void AddScratchFile(const std::string& winPath) {
  if (std::optional<std::string> native = ToNative(winPath)) ScratchFiles().push_back(std::move(*native));
}

bool FlushesToDisk(const std::string& winPath, bool sync) {
  if (!sync || ScratchFiles().empty()) return sync;
  const std::optional<std::string> native = ToNative(winPath);
  return !native || std::find(ScratchFiles().begin(), ScratchFiles().end(), *native) == ScratchFiles().end();
}

namespace {

// Opens a file for appending as a write would find it (a link followed only inside its folder),
// creating it when missing; `native` receives the path opened.
int OpenForAppend(const std::string& winPath, std::string& native) {
  native = NativeWriteTarget(NativeOrThrow(winPath));
  RequireParentFolder(native);
  CheckReplaceable(native);
  int fd = open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) FailErrno(errno);
  return fd;
}

// Whether the open file is still the one a name leads to, and still writable: otherwise the name
// is opened again, with every check of a first opening.
bool StillNamed(int fd, const std::string& native) {
  struct stat open, named;
  return fstat(fd, &open) == 0 && stat(native.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino && !IsReadOnly(named);
}

}  // namespace

void AppendFile(const std::string& winPath, const std::string& bytes) {
  AppendStream stream;
  stream.Append(winPath, bytes);
  stream.Close();
}

AppendStream::~AppendStream() {
  if (fd_ >= 0) close(fd_);
}

void AppendStream::Append(const std::string& winPath, const std::string& bytes) {
  BeforeAccess(winPath);
  CheckFault(FileOp::Write, winPath);
  if (fd_ < 0 || winPath != winPath_ || !StillNamed(fd_, native_)) {
    Close();
    fd_ = OpenForAppend(winPath, native_);
    winPath_ = winPath;
  }
  try {
    WriteAllNative(fd_, bytes.data(), bytes.size());
  } catch (...) {
    close(std::exchange(fd_, -1));  // the write's error is the one reported
    winPath_.clear();
    throw;
  }
}

void AppendStream::Close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  winPath_.clear();
  if (close(fd) != 0) FailErrno(errno);
}

namespace {

// Entries of a Windows folder (Windows names), those `keep` accepts, sorted as a list box shows them.
template <typename Keep>
std::vector<std::string> ListEntries(const std::string& winFolder, Keep keep) {
  std::vector<std::string> names;
  auto native = ToNative(winFolder);
  if (!native) return names;
  DIR* dir = opendir(native->c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string full = (*native == "/" ? "/" : *native + "/") + name;
    std::string winName = NativeNameToWin(name);
    if (keep(full, name, winName)) names.push_back(winName);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string ua = Upper(a), ub = Upper(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& winPattern) {
  size_t pos = winPattern.find_last_of("\\/");
  std::string folder, pattern;
  if (pos != std::string::npos) {
    folder = winPattern.substr(0, pos + 1);
    pattern = winPattern.substr(pos + 1);
  } else if (winPattern.size() >= 2 && winPattern[1] == ':') {
    folder = winPattern.substr(0, 2);
    pattern = winPattern.substr(2);
  } else {
    folder = CurDir();
    pattern = winPattern;
  }
  if (pattern.empty()) return {};
  return ListEntries(folder, [&](const std::string& full, const std::string& name, const std::string& winName) {
    if (name[0] == '.' || !WildcardMatch(pattern, winName)) return false;
    struct stat st;
    return stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ReadDosAttrib(full) == 0;
  });
}

std::vector<std::string> ListFolders(const std::string& winFolder) {
  return ListEntries(winFolder, [](const std::string& full, const std::string&, const std::string&) {
    struct stat st;
    return stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  });
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (pattern.empty() || name.empty()) return false;
  std::string p = Upper(pattern), n = Upper(name);
  if (p == "*" || p == "*.*") return true;
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0)
    return MatchPlain(p, n) || MatchPlain(p.substr(0, p.size() - 2), n);
  if (p.back() == '.' && p.find_first_not_of('.') != std::string::npos) {
    while (p.back() == '.') p.pop_back();
    return n.find('.') == std::string::npos && MatchPlain(p, n);
  }
  return MatchPlain(p, n);
}

}  // namespace vpm::platform
