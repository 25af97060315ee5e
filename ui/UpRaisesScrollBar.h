// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Vertical scroll bars whose value rises upwards (the original's Min 255 / Max 0 setting).
class QScrollBar;

namespace vpm::ui {

/// Makes a vertical scroll bar with range 0..maximum behave as Min = maximum, Max = 0: the top
/// of the track is the maximum, and the up arrow, a click above the thumb, the Up key and the
/// wheel turned up all raise the value; value() stays the plain number (0..maximum).
void MakeUpRaise(QScrollBar& bar);

}  // namespace vpm::ui
