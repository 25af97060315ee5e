// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's start-up procedure (its orderly end is app/ShutDown.h).
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// Start-up, in its fixed order: constants, default folder, debug switch, the windows loaded
/// hidden, settings, the main window shown and reset, the Wine prefix put in use (`winePrefix`:
/// the folder given with --prefix, "" when none; see app/WinePrefixChoice.h), the installation
/// checks (which, where a person answers, offer to choose the prefix folder, and end the program
/// through host.ShutDown() when they fail), the built-in lists, the Browse button.
/// The caller owns the program's Services beside the state and installs them (ScopedServices)
/// before calling: the window program (ui/Program.cpp), the headless session, the tests' sessions.
void Main(AppState& state, Host& host, const std::string& winePrefix = "");

}  // namespace vpm
