#include "app/Pause.h"

#include <chrono>
#include <thread>
#include <utility>

namespace vpm {
namespace {

PauseHook& Hook() {
  static PauseHook hook = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  return hook;
}

}  // namespace

void Pause(int milliseconds) {
  if (Hook()) Hook()(milliseconds);
}

PauseHook SetPause(PauseHook pause) {
  return std::exchange(Hook(), std::move(pause));
}

}  // namespace vpm
