// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the `vpm` command does without a window: `vpm process ...`, --help, --version and a
// wrong command line. The command runs these itself, without the toolkit loaded, and hands every
// other command line to the window program; the window program answers them the same way when
// it is started directly.
#include <iosfwd>
#include <optional>

#include "shell/WindowCommandLine.h"

namespace vpm {

/// Runs the command line (argc/argv as main gets them) when it needs no window and returns its
/// exit code: the process command's own, 0 for --help and --version, kExitUsage after a wrong
/// command line (the reason and the usage on `err`). nullopt when it asks for the window; then
/// `window`, when given, receives the command line read.
std::optional<int> RunWithoutWindow(int argc, char** argv, std::ostream& out, std::ostream& err,
                                    WindowCommandLine* window = nullptr);

}  // namespace vpm
