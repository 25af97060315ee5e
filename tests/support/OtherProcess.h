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

/// Overwrites the file in place with bytes of the same length, then puts its times back: size,
/// inode and modification time stay exactly as they were.
bool RewriteInPlaceKeepingTimes(const std::string& native, const std::string& bytes);

/// Replaces the file by a new one of the same length renamed over it, with the old times.
bool ReplaceByRenameKeepingTimes(const std::string& native, const std::string& bytes);

}  // namespace vpm::test
