// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NativeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/FileCheckScope.h"
#include "platform/WinPath.h"
#include "runtime/RuntimeError.h"

namespace fs = std::filesystem;

namespace vpm::platform {
namespace {

[[noreturn]] void FailErrno(int err) {
  throw RuntimeError(RuntimeErrorFromErrno(err));
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string NativeParent(const std::string& native) {
  size_t pos = native.rfind('/');
  if (pos == std::string::npos) return ".";
  return pos == 0 ? "/" : native.substr(0, pos);
}

std::string LinkLeavesFolderText(const std::string& native, const std::string& target) {
  return "Permission denied: " + ToWindows(native).value_or(native) + " is a symbolic link to " +
         ToWindows(target).value_or(target) + ", outside the folder it lies in; nothing is written through it";
}

std::string NativeWriteTarget(const std::string& native) {
  struct stat st;
  if (lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return native;
  std::error_code ec;
  // The link's folder as it really is, and where the link leads: every step that exists is
  // resolved, and a dangling link's text is followed to the name it would create.
  const fs::path folder = fs::canonical(NativeParent(native), ec);
  if (ec) return native;  // no folder: the write itself reports it
  fs::path target = native;
  bool resolved = false;
  for (int hop = 0; hop < 40 && !resolved; ++hop) {
    target = fs::weakly_canonical(target, ec);
    if (ec) break;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      resolved = true;
    } else {
      const fs::path text = fs::read_symlink(target, ec);
      if (ec) break;
      target = text.is_absolute() ? text : target.parent_path() / text;
    }
  }
  // A loop or an unreadable step: where the link leads cannot be known, so nothing goes through it.
  if (!resolved) throw RuntimeError(kErrPermissionDenied, LinkLeavesFolderText(native, fs::read_symlink(native, ec)));
  const std::string f = folder.string(), t = target.string();
  const bool inside = f == "/" || (t.size() > f.size() && t.compare(0, f.size(), f) == 0 && t[f.size()] == '/');
  if (!inside) throw RuntimeError(kErrPermissionDenied, LinkLeavesFolderText(native, t));
  return lstat(t.c_str(), &st) == 0 ? t : native;
}

mode_t ProcessUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

void WriteAllNative(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

NativeTempFile::NativeTempFile(const std::string& target) : target_(target) {
  path_ = NativeParent(target) + "/.vpm-tmp-XXXXXX";
  fd_ = mkostemp(path_.data(), O_CLOEXEC);
  if (fd_ < 0) FailErrno(errno);
}

NativeTempFile::~NativeTempFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_) unlink(path_.c_str());
}

void NativeTempFile::Commit(mode_t mode, bool sync) {
  ForgetScopedFileChecks();  // the target is replaced
  if (fchmod(fd_, mode) != 0) FailErrno(errno);
  if (sync && fsync(fd_) != 0) FailErrno(errno);
  int rc = close(fd_);
  fd_ = -1;
  if (rc != 0) FailErrno(errno);
  if (rename(path_.c_str(), target_.c_str()) != 0) FailErrno(errno);
  committed_ = true;
  if (sync) SyncFolder(NativeParent(target_));
}

void ReplaceNativeFile(const std::string& native, const std::string& bytes) {
  std::string target = NativeWriteTarget(native);
  struct stat st;
  mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 0777) : (0666 & ~ProcessUmask());
  NativeTempFile temp(target);
  WriteAllNative(temp.fd(), bytes.data(), bytes.size());
  temp.Commit(mode);
}

}  // namespace vpm::platform
