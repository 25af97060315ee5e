// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mending what a backup cut short leaves (the program killed while it copied or while the backups
// moved down), so the backups are wholly as they were before it or wholly as it left them.
#include "app/AppState.h"

namespace vpm {

/// With the oldest backup in BackUpDroppedFolder and one of _Bak1 to _Bak3 missing, the moves of
/// the backups made so far are undone (the earlier backups as they were); with all three present
/// the dropped folder is the oldest backup the finished rotation dropped, and goes. The copy of a
/// backup that never took its number (BackUpWorkFolder) goes too. Anything else is left alone.
/// Throws vpm::RuntimeError when a step fails; what is done stays done, and every step leaves
/// folders that the next call mends the same way.
void HealBackUps(const AppState& state);

}  // namespace vpm
