// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting outside programs and documents: the editor, the game, the help page, the change log.
#include <functional>
#include <string>

#include "runtime/Services.h"

namespace vpm {

/// Opens a file with its associated program; "Error launching <file>" (no icon, default title)
/// when nothing could be started.
void LaunchFile(const std::string& file, const std::string& parameters, const std::string& folder);

/// Opens the help page; "Error launching help file." when it cannot be opened, after which the
/// page is shown in the program's own document viewer.
void LaunchHelpFile(const std::string& file);

/// Opens a text file in Notepad (the desktop's text editor), in `folder`; "Error launching
/// Notepad.exe" when it cannot be opened, after which the file is shown in the program's own
/// document viewer.
void LaunchNotepad(const std::string& file, const std::string& folder);

/// The help page's path: the program's folder, "\", the program's name without extension, "_Help.html".
std::string HelpFilePath();

// The program's own read-only viewer for a document no outside program could show is the
// services' showDocument: it gets the document's native path and whether it is an HTML page or
// plain text (Windows-1252). The window installs one; without one (headless commands) nothing is
// shown.

}  // namespace vpm
