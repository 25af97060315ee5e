// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file checker: every file set of the project's INI file is looked for on disk; missing
// numbered SLT copies are created from their models; anything else missing is an error.
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FormView.h"
#include "app/Host.h"

namespace vpm {

/// The file names the checker treats as optional: for each row of the Optional Files dialog
/// whose combo box says "Yes" (any case), the row label's caption with "#ProjectName#" replaced
/// by the project name; duplicates (without regard to case) dropped. A label without a caption
/// (a plain-value window without its design) stands for its design-time pattern.
std::vector<std::string> OptionalFilePatterns(const AppState& state, const FormView& optionalFiles);

/// Checks every "FileSet_<i>" of section ResourceFiles of INIfileFull (i = 1 to TotalFileSets,
/// found as given or under RootPath), logging one verdict per file when GenerateLogFile is on,
/// then creates the missing numbered SLT copies. StatusMessage becomes "Success!!  No errors
/// found." or "Error - <n> error(s) found." (ProcessingError raised). An unexpected failure
/// shows "Error while verifying SLT files. " LF description (number) and raises ProcessingError.
void FileChecker(AppState& state, const FormView& optionalFiles);
/// The same, reading the Optional Files dialog of `host`.
void FileChecker(AppState& state, Host& host);

}  // namespace vpm
