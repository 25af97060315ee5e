// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a file may have changed, known without looking the path up on every call. The INI
// engines ask this on every read of a cached file; a look-up (a stat of the path, resolved from
// its Windows spelling) costs far more than the read it guards.
//
// A file looked at once gets an inotify watch on itself (contents, attributes, moved, deleted)
// and on every folder of its path (a name created, moved in or out, or deleted there, and the
// folder itself moved or deleted). Each call first drains the event queue without blocking; an
// event that concerns a file marks it for a fresh look-up, and gives it a new version even when
// its size and time stamp stayed the same (a rewrite within one tick of the clock). Where no
// watch can be set (a path through a symbolic link, a network or FUSE file system, the watch
// limit reached, a missing file) every call looks the file up and the version changes when its
// size, device, inode or nanosecond modification time does.
#include <cstdint>
#include <string>
#include <string_view>

namespace vpm::platform {

/// What is known of a file now.
struct WatchedFile {
  bool exists = false;  ///< a regular file
  int64_t size = 0;
  /// Equal versions of one path mean the file has not changed in between; 0 when it is missing.
  uint64_t version = 0;
};

/// The state of the file now (a Windows path). Every change made by another process before the
/// call is seen; inside an operation scope (FileCheckScope.h) a file already checked in it is
/// answered from memory, without a look at the event queue.
WatchedFile CheckFile(std::string_view winPath);

/// To call right after this process replaced or changed the file: takes its new state, with a
/// new version, and returns it. The events of that change are not reported again.
WatchedFile FileChangedHere(std::string_view winPath);

/// Whether the file is validated by watches (no look-up per call). For tests.
bool IsWatched(std::string_view winPath);

/// How many path look-ups CheckFile has made since the start. For tests and benchmarks.
uint64_t FileLookUps();

/// How many times a call has looked at the event queue since the start. For tests and benchmarks.
uint64_t EventQueueLooks();

/// Forgets every file and removes the watches (tests).
void ForgetWatchedFiles();

}  // namespace vpm::platform
