// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Modify ..." switches of the main window, the sky-cube switch and the two animation boxes.
// Ticking a switch unlocks its editors; unticking locks them and puts back what the SCN file
// holds now. They act only while the window is ready (not while it is being reset).
#include <string>

#include "app/AppState.h"
#include "app/FormView.h"
#include "project/ColourEditors.h"

namespace vpm {

/// Puts the three numbers of a ColorRGB value ("r,g,b") into the group's three boxes (their own
/// change rules move the sliders, scroll bars and swatch).
void ShowColourBoxes(FormView& main, const ColourGroup& group, const std::string& colorRGB);

/// Runs the click rule of `chkModifyFogColor`, `chkModifySunColor`, `chkModifyAmbientColor`,
/// `chkModifySunLocation`, `chkAddCubeFile`, `chkAdd30secMan` or `chkAddStartGate`. Returns false
/// for any other control.
bool OptionSwitchClicked(const AppState& state, FormView& main, const std::string& control);

}  // namespace vpm
