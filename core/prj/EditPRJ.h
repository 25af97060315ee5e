// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing the editor's PRJ file into line with the scene changes chosen on the main window:
// sky cube, ambient brightness, sun position, sun colour and fog colour.
#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// Writes the ticked options' texts into their PRJ fields (each field cleared to NUL over its
/// width first, the text from its first byte), logging one section when GenerateLogFile is on.
/// The file is replaced through a temporary file and a rename, and only when an option is
/// ticked: a failure leaves it wholly as it was, and no byte outside the fields ever changes.
/// A text longer than its field, or a file too short to hold a field, is refused before anything
/// is written ("Error in EditPRJ.  ..." with the critical icon). Any other failure shows
/// "Unexpected error in EditPRJ " LF LF number - description. Either failure raises
/// ProcessingError and puts its text into StatusMessage; the read-only attribute is restored
/// (chkPRJfileReadOnly) and the log section closed in every case.
void EditPRJ(AppState& state, const FormView& main);

}  // namespace vpm
