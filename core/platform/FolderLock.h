// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An exclusive lock on a folder, held by one process at a time: a hidden lock file in the folder
// with a whole-file lock on it. The system drops the lock when its holder ends, however it ends,
// so a lock file left behind by a dead process never blocks anyone.
#include <memory>
#include <string>

namespace vpm::platform {

/// The name of the lock file inside a locked folder.
inline constexpr const char* kFolderLockName = ".vpm-lock";

/// A held lock; dropping the object releases it. The lock file itself stays in the folder.
class FolderLock {
 public:
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Takes the lock of the folder `winFolder` without waiting: nullptr when another holder has
  /// it (another process, or another lock object of this one). Throws RuntimeError when the lock
  /// file cannot be opened or created (a missing folder: 76).
  static std::unique_ptr<FolderLock> TryTake(const std::string& winFolder);

  /// True when someone holds the lock of `winFolder` now (false also when it cannot be told).
  static bool IsHeld(const std::string& winFolder);

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace vpm::platform
