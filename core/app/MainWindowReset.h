// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Returns the main window and the project part of the application state to the state without a
// project.
#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// The main window's outer height at start-up and with the debug lists shown, in twips.
inline constexpr int kMainWindowHeight = 8070;
inline constexpr int kMainWindowHeightWithDebugLists = 9960;

/// Clears the open project from the state and the window: every project control disabled, the
/// option boxes unticked (the texture box ticked), the swatches mid grey, the debug lists empty.
/// MainWindowReady is false while it runs, so the option handlers do no work meanwhile.
void ResetMainWindow(AppState& state, FormView& form);

}  // namespace vpm
