// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texture branch of a processing run (the hidden button Command1).
#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// Command1: after an earlier failure removes the temporary files (under the settings) and ends
/// the run there. Otherwise prepares the texture job (ProcessMakeCMPfiles); when that fails, the
/// same clean-up ends the run (its message has been shown); when it succeeds, disables the main
/// window and starts the makecmp runner, which completes the run through Command2. A run that ends here releases the
/// project folder's lock.
void Command1Clicked(AppState& state, Host& host);

}  // namespace vpm
