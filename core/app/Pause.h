// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's waits on the texture compiler: before its job is handed over and before its
// results are copied back. Each waits for what it is there for and no longer than the pause it
// replaces. They block the calling thread; tests replace the sleeps through the services' pause.
#include <functional>

namespace vpm {

/// Waits `milliseconds` through the pause of the services in effect (a sleep by default).
void Pause(int milliseconds);

/// How long PauseUntil pauses between two looks at what it waits for, in ms.
inline constexpr int kPauseUntilStep = 10;

/// Waits until `ready` gives true, looking at it before each pause of kPauseUntilStep ms (the
/// last one shorter), for `milliseconds` of pauses at most. Gives whether `ready` came true; it
/// is asked one last time when the time is up. Like Pause, it is a wait on others (OutsideWait)
/// even when `ready` is true at once.
bool PauseUntil(int milliseconds, const std::function<bool()>& ready);

}  // namespace vpm
