// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TaskTitle.h"

#include <chrono>
#include <thread>

namespace vpm::test {

std::string TitleThenClose(platform::TaskId task) {
  std::string title;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (title.empty() && std::chrono::steady_clock::now() < deadline) {
    for (const platform::TaskWindow& w : platform::TaskWindows())
      if (w.task == task) title = w.title;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  platform::CloseTask(task);
  return title;
}

}  // namespace vpm::test
