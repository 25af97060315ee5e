// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vpm-ini command: the INI engine from the shell, so scripts (and anyone comparing
// implementations) can read and write INI-format files exactly as the program does.
//
//   vpm-ini [--engine auto|profile|store] get FILE SECTION KEY
//   vpm-ini [--engine ...] set FILE SECTION KEY VALUE
//   vpm-ini [--engine ...] delete FILE SECTION [KEY]
//   vpm-ini [--engine ...] section FILE SECTION
//   vpm-ini [--engine ...] names FILE
//
// FILE is a native path. auto (the default) picks the engine by the file's size as the program
// does; profile and store force one of them.
#include <iosfwd>
#include <string>
#include <vector>

namespace vpm {

/// Runs one vpm-ini command (args without the program name). Results go to out, one per line;
/// errors and any message the engine shows go to err. Returns 0 on success, 1 when the command
/// failed, 2 for a wrong command line.
int RunIniTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vpm
