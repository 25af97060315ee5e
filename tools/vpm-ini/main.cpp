// SPDX-License-Identifier: GPL-3.0-or-later
// vpm-ini: reads and writes INI-format files with the program's own INI engine (see IniTool.h).
#include <iostream>
#include <string>
#include <vector>

#include "IniTool.h"
#include "platform/FileSizeLimit.h"

int main(int argc, char** argv) {
  vpm::platform::IgnoreFileSizeLimitSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  return vpm::RunIniTool(args, std::cout, std::cerr);
}
