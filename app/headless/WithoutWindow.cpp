// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/WithoutWindow.h"

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "headless/ProcessCommand.h"

namespace vpm {

std::optional<int> RunWithoutWindow(int argc, char** argv, std::ostream& out, std::ostream& err,
                                    WindowCommandLine* window) {
  if (argc > 1 && std::strcmp(argv[1], "process") == 0)
    return RunProcessCommand(std::vector<std::string>(argv + 2, argv + argc), out, err);

  WindowCommandLine cl = ParseWindowCommandLine(argc > 0 ? argv[0] : "vpm",
                                                std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (cl.action) {
    case WindowCommandLine::Action::Help:
      out << WindowUsage();
      return 0;
    case WindowCommandLine::Action::Version:
      out << "vpm (Velloran Project Manager) " << VPM_VERSION << '\n';
      return 0;
    case WindowCommandLine::Action::Usage:
      err << "vpm: " << cl.error << "\n\n" << WindowUsage();
      return kExitUsage;
    case WindowCommandLine::Action::Run:
      break;
  }
  if (window) *window = std::move(cl);
  return std::nullopt;
}

}  // namespace vpm
