// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A project file named outside the window: on the command line, or handed over by a second
// start of the program.
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// Opens the named file (a native or a Windows path) exactly as the Browse button opens a file
/// chosen in its dialog: the same checks, refusals, warnings and DefaultDir. A file that does not
/// exist or cannot be read is reported in a message box and nothing else changes.
void OpenNamedProject(AppState& state, Host& host, const std::string& given);

}  // namespace vpm
