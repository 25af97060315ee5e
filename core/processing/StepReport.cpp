// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/StepReport.h"

#include "checker/ChangeLog.h"
#include "runtime/Messages.h"

namespace vpm {

void FailStep(AppState& s, const std::string& text) {
  s.ProcessingError = true;
  s.StatusMessage = text;
  MsgBox(text, MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
}

void LogLine(AppState& s, const std::string& text) {
  if (s.GenerateLogFile) WriteLogLine(s, text);
}

void OpenLogSection(AppState& s, const std::string& title) {
  if (s.GenerateLogFile) AppendLogFile(s, s.ChangeLogFull, title);
}

void CloseLogSection(AppState& s) {
  if (s.GenerateLogFile) CloseLogFile(s);
}

void LogStatusSection(AppState& s) {
  if (!s.GenerateLogFile) return;
  AppendLogFile(s, s.ChangeLogFull, "");
  CloseLogFile(s);
}

}  // namespace vpm
