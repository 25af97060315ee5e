// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An exclusive lock on a folder, held by one process at a time: a whole-file lock (flock) on the
// folder's own descriptor, so the folder gets no file of ours. Where the system cannot lock a
// folder (network file systems emulate flock with record locks, which need a file open for
// writing), a hidden lock file in the folder carries the lock instead. The system drops the lock
// when its holder ends, however it ends, so nothing a dead process left behind blocks anyone.
//
// Nothing here waits or follows a link it did not ask for: the folder and the lock file are
// opened without blocking, the lock file only when it is a regular file of its own name.
#include <memory>
#include <stdexcept>
#include <string>

namespace vpm::platform {

/// The name of the lock file inside a folder that cannot itself be locked.
inline constexpr const char* kFolderLockName = ".vpm-lock";

/// Why a folder cannot be locked (what() is a short reason, for example "its lock file .vpm-lock
/// is not a regular file", "the system refuses the lock: No locks available").
class FolderLockError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A held lock; dropping the object releases it.
class FolderLock {
 public:
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Takes the lock of the folder `winFolder` without waiting: nullptr when another holder has
  /// it (another process, or another lock object of this one). Throws FolderLockError when the
  /// folder cannot be locked at all (a missing folder, a lock file that is a link, a folder or a
  /// pipe, any refusal of the system): the caller must then not write as if it held the lock.
  static std::unique_ptr<FolderLock> TryTake(const std::string& winFolder);

  /// True when someone holds the lock of `winFolder` now (false also when it cannot be told).
  /// Creates nothing.
  static bool IsHeld(const std::string& winFolder);

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

/// While it lives, folders are locked through their lock file even where the folder itself could
/// be locked, as on a network file system (tests of that way). Scopes nest.
class ScopedFolderLockFile {
 public:
  ScopedFolderLockFile();
  ~ScopedFolderLockFile();
  ScopedFolderLockFile(const ScopedFolderLockFile&) = delete;
  ScopedFolderLockFile& operator=(const ScopedFolderLockFile&) = delete;

 private:
  bool previous_;
};

}  // namespace vpm::platform
