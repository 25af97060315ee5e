// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Pause.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "runtime/OutsideWaits.h"
#include "runtime/Services.h"

namespace vpm {

void Pause(int milliseconds) {
  const OutsideWait waiting;  // others may change files meanwhile
  if (const PauseHook& pause = CurrentServices().pause) return pause(milliseconds);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool PauseUntil(int milliseconds, const std::function<bool()>& ready) {
  // A wait on someone else however short: what was known of the files before it is looked at again.
  const OutsideWait waiting;
  for (int waited = 0; !ready(); waited += kPauseUntilStep) {
    if (waited >= milliseconds) return false;
    Pause(std::min(kPauseUntilStep, milliseconds - waited));
  }
  return true;
}

}  // namespace vpm
