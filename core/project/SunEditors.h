// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sun position boxes of the main window: heading (0 up to but not including 360 degrees) and
// pitch (0 to 89.9 degrees), kept in range while typing and rounded to one decimal on leaving.
#include <string>

#include "app/FormView.h"

namespace vpm {

/// The highest pitch the boxes accept, in degrees.
inline constexpr double kMaxPitch = 89.9;

/// Change rule of `mskHeading` (360 or more, or below 0, becomes "0") and `mskPitch` (above 89.9
/// becomes "89.9", below 0 becomes "0"). Returns false for any other control.
bool SunEditorChanged(FormView& main, const std::string& control);

/// Lost-focus rule of `mskHeading` and `mskPitch`: the value rounded to one decimal, written
/// without trailing zeros (12.34 -> "12.3", 7 -> "7"). Returns false for any other control.
bool SunEditorLostFocus(FormView& main, const std::string& control);

}  // namespace vpm
