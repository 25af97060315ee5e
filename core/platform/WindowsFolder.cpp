// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowsFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/Registry.h"
#include "platform/WinPath.h"

namespace vpm::platform {

std::string WindowsFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string prefix = WinePrefix();
  std::string native;
  if (fs::is_directory(prefix + "/drive_c", ec)) {
    native = prefix + "/drive_c/windows";
  } else {
    native = ConfigFolder() + "/windows";
    fs::create_directories(native, ec);
  }
  if (auto win = ToWindows(native)) return *win;
  return "C:\\windows";
}

}  // namespace vpm::platform
