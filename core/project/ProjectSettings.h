// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the open project's scene settings into the main window: sky cube, fog, ambient and sun
// colours, sun direction, crowd sounds, the files' read-only boxes, and every project and
// temporary path the later steps use.
#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// Fills the main window from the SCN file of a validated project. A missing value shows its
/// exclamation warning and leaves its controls as they are; none refuses the project. An
/// unexpected error shows "Unexpected error in GetProjectFileInfo: ..." and skips the remaining
/// groups; the project's paths are set in every case (see SetProjectPaths).
void GetProjectFileInfo(AppState& state, FormView& main);

/// Sets the paths derived from ProjectFolder and ProjectName: the backup base, the Sound INI
/// file, the six temporary files, the texture work folder and its files, and the change log.
void SetProjectPaths(AppState& state);

}  // namespace vpm
