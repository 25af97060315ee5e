// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Step 7 of a processing run: the temporary INI and SCN files take the place of the project's.
#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// Replaces the project's INI file by TempINIfull and its SCN file by TempSCNfull (a missing
/// temporary file is skipped), each in one step: the new file is written beside the old one
/// and renamed over it, so each project file is at every moment either wholly old or wholly new.
/// A read-only project file is replaced all the same; afterwards its attributes follow its box
/// (chkINIfileReadOnly, chkSCNfileReadOnly: 1 read-only, 0 not, 2 left). An error raises
/// ProcessingError with "Unexpected error in ReplaceSCNandINIfiles " ..., still gives each file
/// the attributes its box asks for, and ends the log section with the error.
void ReplaceSCNandINIfiles(AppState& state, FormView& main);

}  // namespace vpm
