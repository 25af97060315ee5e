// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processing run's temporary files and work folder in the project folder, and the read-only
// attribute the main window's boxes ask for.
#include <string>

#include "app/AppState.h"

namespace vpm {

/// Deletes whichever of the six temporary files exist (TempINIfull, TempSCNfull, TempTextFull,
/// TempModelSectionsFull, TempSCNheaderFull, TempSCNmodelsFull, in that order), read-only ones
/// included, each with the backup the INI store keeps of a file it rewrote (RewriteBackupFile,
/// "xyz123abc987def654.BVD"). An error shows "Unexpected error in DeleteTempFiles " LF LF number " - "
/// description (no icon, default title) and ends the deletion; ProcessingError is not touched.
void DeleteTempFiles(const AppState& state);

/// Deletes the texture work folder ObjectTGAfolder with everything in it, when it exists. An
/// error shows "Unexpected error in DeleteTempObjects " ... as DeleteTempFiles does.
void DeleteTempObjects(const AppState& state);

/// The clean-up after a failed step: DeleteTempFiles when the setting DeleteTempFiles is on, then
/// DeleteTempObjects when DeleteTempObjects is on.
void TempCleanUp(const AppState& state);

/// Gives a project file the attributes its read-only box asks for: box value 1 read-only plus
/// archive (33), 0 archive only (32), 2 (greyed) leaves them. Throws RuntimeError.
void RestoreAttributes(const std::string& file, int boxValue);

}  // namespace vpm
