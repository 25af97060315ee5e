// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/Completion.h"

#include "app/Launcher.h"
#include "app/MainWindowReset.h"
#include "app/Pause.h"
#include "app/ProjectRunLock.h"
#include "checker/ChangeLog.h"
#include "checker/FileChecker.h"
#include "controls/Main.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "prj/EditPRJ.h"
#include "processing/ScnAssembly.h"
#include "processing/TempFiles.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

// The last section of the log: only the status line. A log that cannot be written has already
// been reported by the log itself; the run's report goes on.
void LogFinalStatus(AppState& s) {
  if (!s.GenerateLogFile) return;
  try {
    AppendLogFile(s, s.ChangeLogFull, "");
    CloseLogFile(s);
  } catch (...) {
  }
}

void ShowChangeLog(const AppState& s) {
  if (!s.ViewChanges || !s.GenerateLogFile) return;
  if (const ChangeLogViewer& show = CurrentServices().showChangeLog) return show(s.ChangeLogFull, s.ProjectFolder);
  LaunchNotepad(s.ChangeLogFull, s.ProjectFolder);
}

}  // namespace

void Command2Clicked(AppState& s, Host& host) {
  FormView& main = host.Form(forms::kMain);
  host.Show(forms::kMain);
  main.SetEnabled(forms::kMain, true);

  if (s.ProcessingError)
    TempCleanUp(s);
  else if (main.Value(ctl::Main::chkProcessTextures) == 1 && s.TexturesProcessed)
    CopyAndCleanUpFiles(s);

  if (s.ProcessingError)
    TempCleanUp(s);
  else if (s.RunFileChecker)
    FileChecker(s, host);

  if (main.Value(ctl::Main::chkUpdatePRJfile) == 1 && !s.ProcessingError) EditPRJ(s, main);

  if (s.ProcessingError)
    ProcessingIncomplete(s, host);
  else
    ProcessingComplete(s, host);
  ReleaseRunLock(s);  // the run has ended
}

void CopyAndCleanUpFiles(AppState& s) {
  bool sectionOpen = false;
  try {
    // The compiler was asked to close when its log reported the job done: its results are
    // complete once it has ended. It is given up to a second, as it always was.
    PauseUntil(1000, [&] { return !platform::TaskRunning(s.MakeCmpTaskID); });
    const std::pair<const std::string*, const std::string*> results[] = {
        {&s.PALfileFull, &s.PALfileName}, {&s.CMPfileFull, &s.CMPfileName}, {&s.TEXfileFull, &s.TEXfileName}};
    for (const auto& [full, name] : results)
      if (platform::FileExists(*full)) platform::CopyFile(*full, s.ProjectFolder + "\\" + *name, true);

    const std::string toolLog = s.ObjectTGAfolder + "\\makecmp.log";
    if (s.GenerateLogFile && platform::FileExists(toolLog)) {
      FlushProfileCache(toolLog);
      const std::vector<std::string> lines = TextLines(platform::ReadFile(toolLog));
      AppendLogFile(s, s.ChangeLogFull, "Data from Rainbow's makecmp.log file...");
      sectionOpen = true;
      for (const std::string& line : lines) WriteLogLine(s, line);
      s.StatusMessage = "Complete.";
    }
    if (s.DeleteTempObjects && platform::FolderExists(s.ObjectTGAfolder)) platform::DeleteFolder(s.ObjectTGAfolder);
  } catch (...) {
    s.ProcessingError = true;
    s.StatusMessage = UnexpectedErrorBlock("CopyAndCleanUpFiles", CurrentError());
    MsgBox(s.StatusMessage, MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
  }
  if (s.GenerateLogFile && sectionOpen) {
    try {
      CloseLogFile(s);
    } catch (...) {
    }
  }
}

void ProcessingComplete(AppState& s, Host& host) {
  TempCleanUp(s);
  s.StatusMessage = "VPM Processing Complete!";
  LogFinalStatus(s);
  MsgBox(s.StatusMessage, MsgButtons::OK, MsgIcon::None, s.MsgTitle);
  ShowChangeLog(s);
  if (!s.ShowDebugLists) ResetMainWindow(s, host.Form(forms::kMain));
}

void ProcessingIncomplete(AppState& s, Host& host) {
  TempCleanUp(s);
  if (s.GenerateLogFile) {
    s.StatusMessage = "Errors found: VPM Processing Incomplete.  Please check your log file.";
    LogFinalStatus(s);
  } else {
    s.StatusMessage = "Errors found: VPM Processing Incomplete.";
  }
  MsgBox(s.StatusMessage, MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
  ShowChangeLog(s);
  ResetMainWindow(s, host.Form(forms::kMain));
}

}  // namespace vpm
