// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ProcessDriver.h"

#include <functional>
#include <vector>

#include "app/Installation.h"
#include "app/ShutDown.h"
#include "controls/Main.h"
#include "platform/FileCheckScope.h"
#include "processing/Completion.h"
#include "processing/FileReplacement.h"
#include "processing/IniFileProcessing.h"
#include "processing/ScnAssembly.h"
#include "processing/ScnHeader.h"
#include "processing/ScnHeaderFile.h"
#include "processing/ScnModels.h"
#include "processing/TempFiles.h"
#include "processing/TextureStep.h"
#include "project/FileStamp.h"
#include "project/ProjectRunLock.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

bool MayStart(AppState& s, FormView& main) {
  if (main.Text(ctl::Main::comboCubeFile).empty() && (s.EventType > 1 || main.Value(ctl::Main::chkAddCubeFile) > 0)) {
    MsgBox("Please enter a Cube file", MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
    return false;
  }
  return !CheckForUpdatedFiles(s);
}

// Whether the INI or SCN file's stamp differs from the one taken at opening; a file that cannot
// be looked at counts as unchanged here (the steps report it).
bool ChangedMeanwhile(const AppState& s) {
  try {
    return ProjectFileStamp(s.INIfileFull) != s.INIfileStamp || ProjectFileStamp(s.SCNfileFull) != s.SCNfileStamp;
  } catch (...) {
    return false;
  }
}

void RunSteps(AppState& s, FormView& main) {
  const std::vector<std::function<void()>> steps = {
      [&] { CreateSCNheaderFile(s, main); },  [&] { ProcessSCNheader(s, main); }, [&] { ProcessSCNmodels(s, main); },
      [&] { ProcessINIfile(s, main); },       [&] { AssembleSCNfile(s); },        [&] { ValidateTempProjectFile(s); },
      [&] { ReplaceSCNandINIfiles(s, main); }};
  for (const auto& step : steps) {
    if (!s.ProcessingError)
      step();
    else if (s.DeleteTempFiles)
      DeleteTempFiles(s);
  }
}

}  // namespace

bool CheckForUpdatedFiles(const AppState& s) {
  try {
    if (ProjectFileStamp(s.INIfileFull) != s.INIfileStamp) {
      MsgBox(
          "Your INI file has been updated since the project was opened.  Please use the Browse button to reload "
          "your project.",
          MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
      return true;
    }
    if (ProjectFileStamp(s.SCNfileFull) != s.SCNfileStamp) {
      MsgBox(
          "Your SCN file has been updated since the project was opened.  Please use the Browse button to reload "
          "your project.",
          MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
      return true;
    }
  } catch (...) {
    MsgBox(UnexpectedErrorText("CheckForUpdatedFiles", CurrentError()));
  }
  return false;
}

void ProcessClicked(AppState& s, Host& host) {
  FormView& main = host.Form(forms::kMain);
  main.SetBusy(true);
  s.ProcessingError = false;
  if (!UserModelsClean(s, main)) {
    ShutDown(s, host);
    return;
  }
  // The run reads every value of the project's files: each file is checked once, and again after
  // anything that may have changed it (a file written, a message shown, a program started).
  const platform::FileCheckScope scope;
  // The folder's lock is held from here to the end of the run: through completion, or, when the
  // texture branch goes on under the runner window's timers, until that branch ends the run. The
  // files are looked at again under the lock: another run may have replaced them meanwhile.
  if (MayStart(s, main) && TakeRunLock(s)) {
    bool handedOver = false;
    if (!ChangedMeanwhile(s) || !CheckForUpdatedFiles(s)) {
      DeleteTempFiles(s);
      DeleteTempObjects(s);
      RunSteps(s, main);
      if (!s.ProcessingError) {
        handedOver = true;
        if (main.Value(ctl::Main::chkProcessTextures) == 1)
          Command1Clicked(s, host);
        else
          Command2Clicked(s, host);
      }
    }
    if (!handedOver) ReleaseRunLock(s);
  }
  main.SetBusy(false);
}

}  // namespace vpm
