// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Step 3 of a processing run: every static model that uses an SLT file gets a numbered copy of
// its own, and the object sounds of the Sound INI file go into the model sections.
#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// Finds the SLT models of the SCN file, fills the working lists lstSCNdata1..3 of the main
/// window (lstSCNdata2 ends holding the new references "SLTFiles\<stem>_TD_<ddd>.slt", which
/// the INI step reads), records each model's new reference in TempModelSectionsFull, and builds
/// the models text from the SCN file's model sections, each with its new SLT reference and its
/// object sound, for the assembly (in TempSCNmodelsFull too where the working files are kept). Logs what it finds and renames. Failures raise ProcessingError with "Unexpected
/// error in ProcessSCNmodels.  ..." or "Unexpected error in ProcessSCNmodels: ..."; the log
/// section is closed and the SCN file's read-only attribute restored on every path.
void ProcessSCNmodels(AppState& state, FormView& main);

}  // namespace vpm
