// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The `vpm` command does its work without windows itself and hands everything else to the
// window program, installed beside it in the program's own folder.
#include <string>

namespace vpm::platform {

/// The executable file of the program `name` in the running program's own folder: the real
/// folder of the running executable, links to it followed, so a link in bin/ leads to the
/// program folder. Never found on PATH or in the working folder, where a stranger's folder
/// could supply a program of that name. "" when the running executable cannot be found.
std::string ProgramBeside(const std::string& name);

/// Hands this process over to the program `name` beside the running one (ProgramBeside): it runs
/// with these arguments (argv[0] as this program was given it, null-terminated), the same
/// environment, standard streams and working folder, and its end is this process's end. Here
/// the process becomes that program and nothing of this one runs on; a system that cannot
/// replace a running program would start it, wait for it and end with its exit code. Returns
/// only when it could not be started: the program's path and the system's reason.
std::string HandOverToProgramBeside(const std::string& name, char* const argv[]);

}  // namespace vpm::platform
