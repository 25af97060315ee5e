// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Steps 5 and 6 of a processing run: the temporary scene put together, and both temporary
// project files checked before they replace the project's own.
#include <string>
#include <vector>

#include "app/AppState.h"

namespace vpm {

/// Step 5: TempSCNfull = TempSCNheaderFull followed by every line of TempSCNmodelsFull (when it
/// exists), each line ended by CR LF. An error raises ProcessingError with "Unexpected error in
/// AssembleSCNfile " ... and records it in the change log.
void AssembleSCNfile(AppState& state);

/// Step 6: refuses (ProcessingError, "Unexpected error in ValidateTempProjectFile.  ...") a
/// TempINIfull without RootPath or TotalFileSets, and a TempSCNfull without NumberOfStaticModels
/// or with a model section (Model1 .. ModelN) without SLT. A refusal is recorded in the log.
void ValidateTempProjectFile(AppState& state);

/// The lines of a text as the runtime's line input reads them: a line ends at CR LF, at a lone
/// CR, or at the end of the text; a lone LF stays inside its line.
std::vector<std::string> TextLines(const std::string& text);

/// The same lines, each ended by CR LF, as one text: every CR LF or lone CR becomes CR LF, and a
/// last line without one gets it. Made in one pass, without a string per line.
std::string CrLfLines(std::string text);

/// The models text ProcessSCNmodels has just made for `file` (TempSCNmodelsFull), handed to
/// AssembleSCNfile so the file is not read back. The file holds the text, or is left empty where
/// the working files are deleted at the end of the run (nobody else reads it). AssembleSCNfile
/// takes the text only while the file is as it was at the hand-over (same version and size);
/// otherwise it reads the file.
void KeepModelsText(const std::string& file, std::string text);

/// The temporary scene AssembleSCNfile has just written to `file` (TempSCNfull), as its two
/// pieces (the header's bytes, then the models' lines), handed to ValidateTempProjectFile. The
/// check takes it only while the file is the one written then (same version and size), only for
/// a text the IniStore reads, and only to find that the scene passes: where the text leaves the
/// plain form every reader reads alike, or does not pass, the file is read and checked as before.
void KeepSceneText(const std::string& file, std::string header, std::string models);

}  // namespace vpm
