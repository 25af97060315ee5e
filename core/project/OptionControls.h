// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's option controls as one group of events: the colour editors, the sun
// position boxes, the Modify switches, the sky-cube switch, the animation boxes and the
// read-only boxes.
#include <string>

#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// Runs the rule of an option control's change or click. Returns false when the control is not
/// an option control.
bool OptionControlEvent(const AppState& state, FormView& main, const std::string& control);

/// Runs the lost-focus rule of an option control (the sun position boxes). Returns false when
/// the control has none.
bool OptionControlLostFocus(FormView& main, const std::string& control);

}  // namespace vpm
