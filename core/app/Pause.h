#pragma once
// The program's fixed pauses (the waits before makecmp's job is handed over and before its
// results are copied back). They block the calling thread; tests replace them.
#include <functional>

namespace vpm {

/// Waits `milliseconds` through the current pause (a sleep unless replaced).
void Pause(int milliseconds);

/// Replaces how the program pauses (an empty function makes pauses return at once). Returns the
/// previous one.
using PauseHook = std::function<void(int milliseconds)>;
PauseHook SetPause(PauseHook pause);

}  // namespace vpm
