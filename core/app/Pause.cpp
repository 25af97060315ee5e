// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Pause.h"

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

}  // namespace vpm
