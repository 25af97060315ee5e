// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project's change log (<Project>_Changes.txt): a header written when a processing run starts,
// then one section per step (title, empty line, body lines, empty line, the step's StatusMessage,
// a rule of "="). Every caller checks GenerateLogFile itself before calling in here; as a second
// guard, nothing here opens, creates or writes a file while GenerateLogFile is off (a section
// that is already open is still written and closed).
//
// A section stays open from AppendLogFile to CloseLogFile under the file number in LogFileNum,
// as a runtime file would. No file handle is held between calls: the open section keeps its
// lines in a small buffer that reaches the file when it grows, and at the latest when the section
// is closed, so the file's bytes are exactly those a buffered runtime file would leave.
#include <string>

#include "app/AppState.h"

namespace vpm {

/// Width of the "=" and "-" rules of the log.
inline constexpr int kLogRuleWidth = 70;

/// Recreates the log at `path` with its seven header lines (a read-only log of an earlier run is
/// replaced). A failure shows "Error creating <path> <description> (<number>)" with the OK button
/// and the default title; ProcessingError is not touched and the run goes on.
void CreateLogFile(AppState& state, const std::string& path);

/// Opens a section: takes the next free file number into LogFileNum, writes the title and an
/// empty line to `path` (creating it when missing). A failure shows "Error opening <path> in
/// AppendLogFile <description> (<number>)"; the section is then not open and later writes to
/// it fail with error 52 (Bad file name or number) in the calling step.
void AppendLogFile(AppState& state, const std::string& path, const std::string& title);

/// Writes `text` as one line of the open section. Throws RuntimeError (52 when no section is
/// open under LogFileNum; the file system's error when the line cannot be written): the calling
/// step's error handling reports it.
void WriteLogLine(AppState& state, const std::string& text);

/// Closes the open section: an empty line, StatusMessage, a rule of 70 "=". The section is
/// closed even when writing fails; the error is then thrown to the calling step (52 when no
/// section is open).
void CloseLogFile(AppState& state);

/// True while a section is open under LogFileNum.
bool LogSectionOpen(const AppState& state);

}  // namespace vpm
