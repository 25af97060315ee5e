// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's fixed pauses (the waits before makecmp's job is handed over and before its
// results are copied back). They block the calling thread; tests replace them through the
// services' pause.
namespace vpm {

/// Waits `milliseconds` through the pause of the services in effect (a sleep by default).
void Pause(int milliseconds);

}  // namespace vpm
