// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes made to a file by another process, for tests of what a cached read sees: a child
// process runs the change and ends before the call returns. The rewrites keep the size, the inode
// and the nanosecond modification time, so only a check that cannot miss a change notices them.
#include <functional>
#include <string>

namespace vpm::test {

/// Runs fn in a child process and waits for it; true when it exited with 0.
bool InChild(const std::function<bool()>& fn);

/// Another process holding the lock of a folder (platform::FolderLock) as a run of the program
/// holds it, until the object ends it or Kill() ends it the hard way.
class LockHeldElsewhere {
 public:
  explicit LockHeldElsewhere(const std::string& winFolder);
  ~LockHeldElsewhere() { Kill(); }
  LockHeldElsewhere(const LockHeldElsewhere&) = delete;
  LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
  /// True when the other process took the lock.
  bool Locked() const { return locked_; }
  /// Ends the other process with SIGKILL: it has no chance to remove or unlock anything.
  void Kill();

 private:
  int pid_ = -1;
  int hold_ = -1;
  bool locked_ = false;
};

/// What a child process running fn printed and how it ended.
struct ChildRun {
  int exitCode = -1;  ///< -1 when it did not end in time (it is then killed)
  std::string output;
};

/// Runs fn(out) in a child process: what it writes to `out` comes back, its result is the exit
/// code. A child still running after `limitSeconds` is killed (exitCode -1).
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int(std::string& out)>& fn);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  /// Waits for the child's end (at most limitSeconds).
  ChildRun Wait(int limitSeconds = 60);

 private:
  int pid_ = -1;
  int pipe_ = -1;
};

/// Overwrites the file in place with bytes of the same length, then puts its times back: size,
/// inode and modification time stay exactly as they were.
bool RewriteInPlaceKeepingTimes(const std::string& native, const std::string& bytes);

/// Replaces the file by a new one of the same length renamed over it, with the old times.
bool ReplaceByRenameKeepingTimes(const std::string& native, const std::string& bytes);

}  // namespace vpm::test
