// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting one child process with a pipe to its standard input and one from its standard output,
// in its own process group, killed by the system when the starting thread dies. Native paths
// only; the process layer (Process.h) builds on it.
#include <sys/types.h>

#include <string>
#include <vector>

namespace vpm::platform {

/// A started child: its process id (also its process group id) and our ends of its pipes, both
/// close-on-exec and non-blocking.
struct SpawnedChild {
  pid_t pid = -1;
  int stdinFd = -1;   ///< we write here; the child reads it as its standard input
  int stdoutFd = -1;  ///< we read here what the child writes to its standard output
};

/// Executes argv[0] (a native path, no PATH search, no shell) with argv in `nativeFolder`
/// ("" = our current folder). The child gets default signal handling, an empty signal mask, no
/// file descriptors of ours besides its three standard ones (standard error is ours, shared),
/// and SIGKILL as its parent-death signal. Returns once the program has been executed. Throws
/// RuntimeError with the errno's runtime error number when the pipes, the fork, the folder
/// change or the exec fail (nothing is left running then).
SpawnedChild SpawnChild(const std::vector<std::string>& argv, const std::string& nativeFolder);

}  // namespace vpm::platform
