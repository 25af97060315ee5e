// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of every processing run (the hidden button Command2): the texture results copied back,
// the file checker, the PRJ update, the temporary files removed, the report to the user, the
// change log shown, and the main window reset.
#include <functional>
#include <string>

#include "app/AppState.h"
#include "app/Host.h"
#include "runtime/Services.h"

namespace vpm {

/// Command2: shows and enables the main window; after a run without errors copies the texture
/// results back (textures ticked and makecmp finished), runs the file checker (RunFileChecker)
/// and updates the PRJ file (chkUpdatePRJfile ticked); after errors removes the temporary files
/// instead (under the settings); then reports through ProcessingComplete or ProcessingIncomplete.
void Command2Clicked(AppState& state, Host& host);

/// Waits up to 1000 ms for makecmp (MakeCmpTaskID) to end, then copies the PAL, CMP and TEX
/// results of makecmp that exist from ObjectTGAfolder into the project folder, copies
/// makecmp.log into the change log (when it is generated), and removes ObjectTGAfolder when
/// DeleteTempObjects is on. A failure raises ProcessingError with
/// "Unexpected error in CopyAndCleanUpFiles " ... shown critical.
void CopyAndCleanUpFiles(AppState& state);

/// A run without errors: temporary files removed under the settings, "VPM Processing Complete!"
/// logged and shown, the log shown (ViewChanges and GenerateLogFile), the window reset unless
/// ShowDebugLists keeps the project and its lists.
void ProcessingComplete(AppState& state, Host& host);

/// A run with errors: temporary files removed under the settings, "Errors found: VPM Processing
/// Incomplete." (with ".  Please check your log file." when the log is generated) logged and
/// shown critical, the log shown (ViewChanges and GenerateLogFile), the window always reset.
void ProcessingIncomplete(AppState& state, Host& host);

// The change log is shown at the end of a run through the services' showChangeLog: by default
// Notepad (LaunchNotepad with the log, in the project folder; the program's own viewer when
// Notepad cannot be started). The headless command installs one that opens nothing.

}  // namespace vpm
