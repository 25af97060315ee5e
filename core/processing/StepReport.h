// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a processing step reports: its failure (the flag, the status text, the critical box) and
// its change-log lines, which are written only while the log is generated.
#include <string>

#include "app/AppState.h"

namespace vpm {

/// A step failed: raises ProcessingError, puts the text into StatusMessage and shows it with the
/// critical icon and the program's title.
void FailStep(AppState& state, const std::string& text);

/// Writes a line to the open change-log section when GenerateLogFile is on. Throws RuntimeError
/// when the line cannot be written (the step's error handling reports it).
void LogLine(AppState& state, const std::string& text);

/// Opens a change-log section when GenerateLogFile is on.
void OpenLogSection(AppState& state, const std::string& title);

/// Closes the open change-log section with StatusMessage when GenerateLogFile is on.
void CloseLogSection(AppState& state);

/// Opens and at once closes an untitled section, so the log records StatusMessage (the error
/// exits of several steps); only when GenerateLogFile is on.
void LogStatusSection(AppState& state);

}  // namespace vpm
