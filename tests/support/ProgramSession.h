#pragma once
// The whole program over plain-value windows, started the way it always starts: the windows in
// their design state, an installation registered in our own registry files (a game folder and an
// editor folder with UserModels inside a TempDir), Main, every message recorded. Projects are
// opened through the real Browse button and processed through the real Process button. The
// change log is never opened in an editor: the session records the request instead.
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FakeHost.h"
#include "app/Messages.h"
#include "support/TempDir.h"
#include "textures/Completion.h"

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

  FakeFormView& Main() { return host.Form(forms::kMain); }
  std::vector<std::string> Texts() const { return messages.Texts(); }
  /// UserModels of the registered editor (Windows path).
  std::string UserModelsWin() const { return dir_.Win("Editor\\UserModels"); }

  AppState state;
  FakeHost host;
  MessageRecorder messages;
  /// Every change log the program asked to show, with its folder.
  std::vector<std::pair<std::string, std::string>> logsShown;

 private:
  const TempDir& dir_;
  ScopedMessenger scoped_{&messages};
  ChangeLogViewer previousViewer_;
  CompletionPause previousPause_;
};

/// The folder of the test data (tests/data).
std::string TestDataFolder();
/// A file of the test data with every "${NAME}" replaced by its value.
std::string ExpectedFile(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& values);
/// The lines of a text (CR LF, CR or LF ends a line), for comparing files line by line.
std::vector<std::string> Lines(const std::string& text);

}  // namespace vpm::test
