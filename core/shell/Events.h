// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's event handlers: every click and change of every window arrives here by window
// name and control name, and goes to the handler that owns it.
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// Runs the handler of a control's click or change event. Unknown controls do nothing.
void DispatchEvent(AppState& state, Host& host, const std::string& formName, const std::string& control);

/// A window is being closed by its close box (QueryUnload). Returns true when it may close
/// (the main window: the program ends); dialogs are hidden instead, keeping their values.
bool QueryUnload(AppState& state, Host& host, const std::string& formName);

/// A control (a list box) was double-clicked.
void DispatchDblClick(AppState& state, Host& host, const std::string& formName, const std::string& control);

/// A control lost the focus.
void DispatchLostFocus(AppState& state, Host& host, const std::string& formName, const std::string& control);

}  // namespace vpm
