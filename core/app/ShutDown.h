// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's orderly end: every window hidden in a fixed order, collected INI changes
// written, the host asked to end. Start-up, opening a project and processing all end through it.
#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// Hides every window in the fixed order and asks the host to end the program.
void ShutDown(AppState& state, Host& host);

}  // namespace vpm
