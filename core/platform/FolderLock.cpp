// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileCheckScope.h"
#include "platform/WinPath.h"

namespace vpm::platform {
namespace {

bool lockFileOnly = false;  // ScopedFolderLockFile

// The system's text for an error number, in English whatever the locale says.
std::string ErrorText(int err) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  if (const char* text = ::strerrordesc_np(err)) return text;
#endif
  return std::strerror(err);
}

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The lock without waiting: 1 taken, 0 held by another, -1 failed (errno says why).
int TryFlock(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return 1;
  return errno == EWOULDBLOCK ? 0 : -1;
}

// Where the system has no locks on folders (network file systems, whose flock needs a file
// open for writing), as opposed to a lock it refuses.
bool NoFolderLocks(int err) {
  return err == EBADF || err == EINVAL || err == EOPNOTSUPP || err == ENOTSUP;
}

std::string NativeFolder(const std::string& winFolder) {
  const auto native = ToNative(winFolder);
  if (!native) throw FolderLockError("the folder lies on no drive the program knows");
  return *native;
}

// The folder itself, for its lock; -1 with errno when it cannot be opened.
int OpenFolder(const std::string& native) {
  return OpenRetrying(native, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
}

// The lock file of a folder that cannot itself be locked: created when missing (`create`), never
// through a link, never waiting on a pipe; only a regular file is taken. Throws FolderLockError.
int OpenLockFile(const std::string& native, bool create) {
  const std::string path = native + "/" + kFolderLockName;
  const std::string named = std::string("its lock file ") + kFolderLockName;
  if (create) ForgetScopedFileChecks();  // the lock file may be created
  constexpr int kFlags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
  int fd = OpenRetrying(path, O_RDWR | kFlags | (create ? O_CREAT : 0), 0644);
  // A lock file we may only read (a folder copied from another user) still takes a lock.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = OpenRetrying(path, O_RDONLY | kFlags);
  if (fd < 0) {
    const int err = errno;
    if (err == ELOOP) throw FolderLockError(named + " is a symbolic link");
    if (err == EISDIR) throw FolderLockError(named + " is a folder");
    throw FolderLockError(named + " cannot be opened: " + ErrorText(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FolderLockError(named + " is not a regular file");
  }
  return fd;
}

}  // namespace

ScopedFolderLockFile::ScopedFolderLockFile() : previous_(lockFileOnly) {
  lockFileOnly = true;
}
ScopedFolderLockFile::~ScopedFolderLockFile() {
  lockFileOnly = previous_;
}

FolderLock::~FolderLock() {
  ::close(fd_);  // closing the only descriptor of the open file releases its lock
}

std::unique_ptr<FolderLock> FolderLock::TryTake(const std::string& winFolder) {
  const std::string native = NativeFolder(winFolder);
  if (!lockFileOnly) {
    const int fd = OpenFolder(native);
    if (fd < 0) throw FolderLockError("the folder cannot be opened: " + ErrorText(errno));
    const int taken = TryFlock(fd, LOCK_EX);
    const int err = errno;
    if (taken == 1) return std::unique_ptr<FolderLock>(new FolderLock(fd));
    ::close(fd);
    if (taken == 0) return nullptr;
    if (!NoFolderLocks(err)) throw FolderLockError("the system refuses the lock: " + ErrorText(err));
  }
  const int fd = OpenLockFile(native, true);
  const int taken = TryFlock(fd, LOCK_EX);
  const int err = errno;
  if (taken == 1) return std::unique_ptr<FolderLock>(new FolderLock(fd));
  ::close(fd);
  if (taken == 0) return nullptr;
  throw FolderLockError("the system refuses the lock: " + ErrorText(err));
}

bool FolderLock::IsHeld(const std::string& winFolder) {
  const auto native = ToNative(winFolder);
  if (!native) return false;
  // A shared lock of a moment: refused only while someone holds the exclusive one.
  const auto held = [](int fd) {
    const int taken = TryFlock(fd, LOCK_SH);
    const int err = errno;
    if (taken == 1) ::flock(fd, LOCK_UN);
    ::close(fd);
    errno = err;
    return taken;
  };
  if (!lockFileOnly) {
    const int fd = OpenFolder(*native);
    if (fd < 0) return false;
    const int taken = held(fd);
    if (taken >= 0 || !NoFolderLocks(errno)) return taken == 0;
  }
  int fd;
  try {
    fd = OpenLockFile(*native, false);
  } catch (const FolderLockError&) {
    return false;  // no lock file (nobody has locked the folder), or none that could be locked
  }
  return held(fd) == 0;
}

}  // namespace vpm::platform
