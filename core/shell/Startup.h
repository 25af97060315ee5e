// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's start-up procedure (its orderly end is app/ShutDown.h).
#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// Start-up, in its fixed order: constants, default folder, debug switch, the windows loaded
/// hidden, settings, the main window shown and reset, the installation checks (which end the
/// program through host.ShutDown() when they fail), the built-in lists, the Browse button.
/// The caller owns the program's Services beside the state and installs them (ScopedServices)
/// before calling: the window program (ui/Program.cpp), the headless session, the tests' sessions.
void Main(AppState& state, Host& host);

}  // namespace vpm
