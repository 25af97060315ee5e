// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PRJ viewer (frmReadPRJ): sixteen lines of the editor's project file in a fixed-pitch list.
#include "app/AppState.h"
#include "app/FormView.h"
#include "app/Host.h"

namespace vpm {

/// Clears `readPrj`'s List1 and adds one line per field of the PRJ file at PRJfileFull: its
/// 17-character label and its value. A failure (missing file, a file too short for a field,
/// error 62) shows "Unexpected error in ReadPRJ " LF LF number - description with the OK button
/// and the default title; the lines added before it stay. ProcessingError is not touched.
void ReadPRJ(const AppState& state, FormView& readPrj);

/// The main window's btnViewPRJdata: ReadPRJ, then frmReadPRJ shown modally (also after a
/// failure, with the lines read so far).
void ViewPRJdata(const AppState& state, Host& host);

/// frmReadPRJ's events: btnClose hides the viewer, which stays loaded for the next use.
void ReadPRJEvent(Host& host, const std::string& control);

}  // namespace vpm
