// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Step 2 of a processing run: the user's scene options applied to the scene header, which is
// then completed with the Sound INI file's static sounds and the SCN file's StaticModels.
#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// Writes into TempSCNheaderFull, as the main window's boxes ask: the sky cube, the sun's target
/// position, the fog, ambient and sun colours, the crowd switch; then NumStaticSounds and the
/// StaticSound sections of the Sound INI file (without a Sound INI file the key is removed), then
/// the SCN file's StaticModels section. Logs each change. The first failure raises
/// ProcessingError with its "Error in ProcessSCNheader.  ..." text and skips the rest; the
/// change-log section is closed and the SCN file's read-only attribute restored on every path.
void ProcessSCNheader(AppState& state, FormView& main);

}  // namespace vpm
