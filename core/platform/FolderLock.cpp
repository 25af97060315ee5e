// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileCheckScope.h"
#include "platform/WinPath.h"
#include "runtime/RuntimeError.h"

namespace vpm::platform {
namespace {

// Opens (creating when missing) the lock file of a folder. Throws RuntimeError.
int OpenLockFile(const std::string& winFolder) {
  const auto native = ToNative(winFolder);
  if (!native) throw RuntimeError(kErrPathNotFound);
  const std::string path = *native + "/" + kFolderLockName;
  ForgetScopedFileChecks();  // the lock file may be created
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  // A lock file we may only read (a folder copied from another user) still takes a lock.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) throw RuntimeError(RuntimeErrorFromErrno(errno));
  return fd;
}

// Tries the whole-file lock without waiting: true when taken, false when another holder has it.
bool TryLock(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  throw RuntimeError(RuntimeErrorFromErrno(errno));
}

}  // namespace

FolderLock::~FolderLock() {
  ::close(fd_);  // closing the only descriptor of the open file releases its lock
}

std::unique_ptr<FolderLock> FolderLock::TryTake(const std::string& winFolder) {
  const int fd = OpenLockFile(winFolder);
  try {
    if (!TryLock(fd)) {
      ::close(fd);
      return nullptr;
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

bool FolderLock::IsHeld(const std::string& winFolder) {
  const auto native = ToNative(winFolder);
  if (!native) return false;
  const std::string path = *native + "/" + kFolderLockName;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;  // no lock file: nobody has ever locked the folder
  // A shared lock of a moment: refused only while someone holds the exclusive one.
  bool held = false;
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
    ::flock(fd, LOCK_UN);
  else
    held = errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace vpm::platform
