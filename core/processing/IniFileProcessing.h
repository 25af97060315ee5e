// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Step 4 of a processing run: the project INI file's list of resource files, rebuilt.
#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// Builds TempINIfull with the one section ResourceFiles: TotalFileSets, RootPath, FileSet_1 to
/// FileSet_7 and OutputFilename from the project INI file (FileSet_6 and FileSet_7 adjusted on
/// Baja and Enduro tracks), then a file set for the custom sky cube, the high-definition terrain
/// file, each numbered SLT copy of lstSCNdata2, the compiled textures (CMP, TEX) and each distinct
/// sound file of the Sound INI file; TotalFileSets counts them. Logs each file set added. The
/// first failure raises ProcessingError with its "Error in ProcessINIfile.  ..." text.
void ProcessINIfile(AppState& state, FormView& main);

}  // namespace vpm
