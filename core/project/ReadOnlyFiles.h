// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's read-only boxes of the project files (PRJ, INI, SCN, TDF, TRN): shown from
// the files' attributes when a project opens, and changing the attributes at once when clicked.
#include <string>

#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// File attribute values the program sets: archive only (clears read-only), and read-only plus
/// archive.
inline constexpr int kAttrArchiveOnly = 32;
inline constexpr int kAttrReadOnlyArchive = 33;

/// The read-only rule: a file counts as read-only when its attributes are exactly read-only, or
/// exactly read-only plus archive; hidden, system or any other bit makes it count as not.
bool CountsAsReadOnly(int attributes);

/// The file a read-only box stands for ("" for a name that is not one of the five boxes).
std::string ReadOnlyBoxFile(const AppState& state, const std::string& box);

/// Enables the box and ticks it (1) or unticks it (0) by the read-only rule from the file's
/// attributes. Throws RuntimeError 53 when the file is missing.
void ShowReadOnlyBox(FormView& main, const std::string& box, const std::string& file);

/// A read-only box was clicked: when the window is ready and the box is enabled, its file's
/// attributes become read-only plus archive (ticked) or archive only (unticked). A failure is
/// reported with "Unexpected error in <box>_Click: ..." and changes nothing. Returns false when
/// `box` is not one of the five boxes.
bool ReadOnlyBoxClicked(const AppState& state, FormView& main, const std::string& box);

}  // namespace vpm
