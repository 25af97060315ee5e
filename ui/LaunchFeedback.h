// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Feedback while an outside program starts: a program under Wine may take many seconds to show
// its window, and the button that starts it gives no other sign that anything happens.
class QAbstractButton;

namespace vpm::ui {

/// From each click of `button` the busy cursor shows until the started program's window appears
/// (another window becomes the active one), a window of ours asks or reports something (the
/// launch failed: its message is shown), or `limitMs` passed.
void ShowBusyWhileLaunching(QAbstractButton& button, int limitMs = 30000);

}  // namespace vpm::ui
