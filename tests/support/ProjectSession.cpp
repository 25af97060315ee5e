// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProjectSession.h"

#include <cmath>

#include "app/MainWindowReset.h"
#include "checker/InternalFiles.h"
#include "controls/Main.h"
#include "project/SkyCubes.h"

namespace vpm::test {

ProjectSession::ProjectSession(const std::string& userModelsWin) {
  state.PI = 4.0 * std::atan(1.0);
  state.UserModelsPath = userModelsWin;
  state.GenerateLogFile = true;
  state.ViewChanges = true;
  state.DeleteTempFiles = true;
  state.DeleteTempObjects = true;
  state.RunFileChecker = true;
  host.Wire(state);
  ValueFormView& main = Main();
  // Design-time states the reset does not set.
  main.Declare(ctl::Main::btnBrowseProjectFile).enabled = true;
  ResetMainWindow(state, main);
  GetInternalCUBfiles(main);
  LoadInternalFiles();
}

bool ProjectSession::Open(const std::string& prjWin) {
  host.fileAnswers.push_back(prjWin);
  Main().Click(ctl::Main::btnBrowseProjectFile);
  return Main().Enabled(ctl::Main::btnProcess);
}

}  // namespace vpm::test
