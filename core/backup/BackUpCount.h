// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counting a project's backups (the folders <Project>_Bak1 to _Bak3 inside the project folder).
#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// The most backups a project keeps.
inline constexpr int kMaxBackUps = 3;

/// Counts the unbroken run of backup folders from BackUpBaseName & "1" (at most three) into
/// BackUpCount, sets NextBackUp (the count plus one, or 3 when three exist), enables
/// lblNumberOfBackUps and lblBackUpTotal and shows the count. An unexpected error shows
/// "Unexpected error in GetNumberOfBackUps " with number and description.
void GetNumberOfBackUps(AppState& state, FormView& main);

}  // namespace vpm
