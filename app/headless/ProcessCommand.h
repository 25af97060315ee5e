// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `vpm process PROJECT.prj [options]`: one processing run without a display. The command line is
// read against the table of options (headless/ProcessOptions.h), and the run is the plain-value
// windows' session (shell/HeadlessSession.h). Messages go to standard error, one per line,
// prefixed by their icon; "VPM Processing Complete!" goes to standard output.
#include <iosfwd>
#include <string>
#include <vector>

namespace vpm {

/// Exit codes of the process command.
inline constexpr int kExitComplete = 0;    ///< the run ended with "VPM Processing Complete!"
inline constexpr int kExitIncomplete = 1;  ///< the run ended with errors, or was stopped before it started
inline constexpr int kExitRefused = 2;     ///< start-up failed or the project was refused
inline constexpr int kExitUsage = 64;      ///< the command line is wrong

/// Runs the process command with its arguments (those after "process"); returns the exit code.
/// Never waits for input: a question is answered with its default button, and said on `err`.
int RunProcessCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The text of `vpm process --help`.
std::string ProcessCommandHelp();

}  // namespace vpm
