// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program over plain-value windows, started the way it always starts: the windows in
// their design state, an installation registered in our own registry files (a game folder and an
// editor folder with UserModels inside a TempDir), Main, every message recorded. Projects are
// opened through the real Browse button and processed through the real Process button. The
// change log is never opened in an editor: the session records the request instead. The session
// installs its own services (the recorder, instant pauses, the change-log record, the program's
// folder) beside its state, as the program's start does; the previous ones are back after it.
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Pause.h"
#include "processing/Completion.h"
#include "runtime/Messages.h"
#include "runtime/Services.h"
#include "shell/ValueHost.h"
#include "support/TempDir.h"

namespace vpm::test {

class ProgramSession {
 public:
  /// Registers Game and Editor folders of `dir` (Editor\UserModels made), stores the settings
  /// given as "Name=Value" pairs (for example "GenerateLogFile=0"; AllowDebugLists and DefaultDir
  /// go to the program's own key) and starts the program.
  explicit ProgramSession(const TempDir& dir, const std::vector<std::string>& settings = {});
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  /// Opens a project through btnBrowseProjectFile; true when it opened (btnProcess enabled).
  bool Open(const std::string& prjWin);
  /// Presses btnProcess.
  void Process();

  ValueFormView& Main() { return host.Form(forms::kMain); }
  std::vector<std::string> Texts() const { return messages.Texts(); }
  /// The program's own folder (Windows path): an empty folder of the TempDir, where the program
  /// looks for makecmp.exe.
  std::string ProgramFolderWin() const { return dir_.Win("Program"); }
  /// Puts the texture compiler stand-in (the built makecmp.exe), or the given native file, into
  /// the program's folder as makecmp.exe.
  void InstallMakeCmp(const std::string& nativeTool = "");
  /// Makes the texture step of the default fixture's runs fail at the time limit: its SLT models
  /// (Rock, Tree) without textures, and a makecmp.exe that shows its window but never finishes.
  void TexturesWillFail();
  /// Lets the timers run (steps of `stepMs`, each after `realMs` of real time) until no window
  /// has a timer running or `limitMs` of timer time have passed.
  void RunTimers(int stepMs = 1000, int realMs = 0, int64_t limitMs = 120000);
  /// UserModels of the registered editor (Windows path).
  std::string UserModelsWin() const { return dir_.Win("Editor\\UserModels"); }

  /// The session's effects; a test may change them (services->fault, ...) while the session runs.
  ScopedServices services;
  AppState state;
  ValueHost host;
  MessageRecorder messages;
  /// Every change log the program asked to show, with its folder.
  std::vector<std::pair<std::string, std::string>> logsShown;

 private:
  const TempDir& dir_;
};

/// A makecmp.exe standing in for a tool that opens its window and never finishes (a shell script).
std::string HangingMakeCmp(const TempDir& dir);

/// The built texture compiler stand-in (native path).
std::string MakeCmpStandIn();

/// The folder of the test data (tests/data).
std::string TestDataFolder();
/// A file of the test data with every "${NAME}" replaced by its value.
std::string ExpectedFile(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& values);
/// The lines of a text (CR LF, CR or LF ends a line), for comparing files line by line.
std::vector<std::string> Lines(const std::string& text);

}  // namespace vpm::test
