// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window title of an outside program started as a task: tests start a script that prints what
// it found as its first line (its window title here) and then waits to be closed.
#include <string>

#include "platform/Process.h"

namespace vpm::test {

/// Waits up to 20 seconds for the task's window title, closes the task and gives the title ("" when
/// none came).
std::string TitleThenClose(platform::TaskId task);

}  // namespace vpm::test
