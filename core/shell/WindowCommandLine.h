// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window program's command line: `vpm [PROJECT.prj]`, `vpm --help`, `vpm --version`. Read
// before any window exists, so that help, version and a wrong command line need no display.
#include <string>
#include <vector>

namespace vpm {

struct WindowCommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::string project;                   // the project file named, "" when none
  std::string winePrefix;                // the Wine prefix folder given with --prefix, "" when none
  std::vector<std::string> toolkitArgs;  // the program name and the toolkit's own options
  std::string error;                     // why the command line is wrong (Action::Usage)
};

/// Reads the arguments after the program name. The GUI toolkit's own single-dash options
/// ("-platform offscreen", "-style=fusion", ...) are kept for the toolkit; any other option is
/// a wrong command line, as is a second file.
WindowCommandLine ParseWindowCommandLine(const std::string& programName, const std::vector<std::string>& args);

/// The usage text printed by --help and after a wrong command line.
std::string WindowUsage();

}  // namespace vpm
