// SPDX-License-Identifier: GPL-3.0-or-later
#include "opening/ProjectOpen.h"

#include <string>
#include <vector>

#include "app/CommonDialog.h"
#include "app/Installation.h"
#include "app/MainWindowReset.h"
#include "app/ProjectRunLock.h"
#include "app/ShutDown.h"
#include "backup/BackUpCount.h"
#include "controls/Main.h"
#include "ini/ProfileFlush.h"
#include "platform/FileCheckScope.h"
#include "platform/WinPath.h"
#include "project/EventTypes.h"
#include "project/ProjectSettings.h"
#include "project/ProjectValidation.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"
#include "sounds/SoundAutoGenerate.h"

namespace vpm {
namespace {

void Enable(FormView& f, std::initializer_list<const char*> names) {
  for (const char* n : names) f.SetEnabled(n, true);
}

}  // namespace

void EnableProjectControls(const AppState& s, FormView& f) {
  Enable(f,
         {ctl::Main::txtProjectFilePath, ctl::Main::frameSourceProjectInfo, ctl::Main::frameSCNFileOptions,
          ctl::Main::lblDispEventType, ctl::Main::lblEventType, ctl::Main::lblNumOfSLTFiles, ctl::Main::lblSLTcount});
  if (s.GenerateLogFile) f.SetEnabled(ctl::Main::chkViewChanges, true);
  Enable(f, {ctl::Main::chkModifyFogColor, ctl::Main::chkModifySunColor, ctl::Main::chkModifyAmbientColor,
             ctl::Main::chkModifySunLocation, ctl::Main::chkEnableCrowdSounds});
}

void EnableProjectActions(const AppState& s, FormView& f) {
  if (s.SLTcount < 1) {
    f.SetEnabled(ctl::Main::chkProcessTextures, false);
    f.SetValue(ctl::Main::chkProcessTextures, 0);
  } else {
    f.SetEnabled(ctl::Main::chkProcessTextures, true);
  }
  Enable(f, {ctl::Main::btnProcess, ctl::Main::frameProjectFileOptions, ctl::Main::lblFileAttributes,
             ctl::Main::btnBackUpProject, ctl::Main::btnRestoreBackUp, ctl::Main::btnSoundOptions});
  f.SetEnabled(ctl::Main::chkHiDefTrack, s.EventType == kEventQuarry);
  Enable(f, {ctl::Main::chkAddStartGate, ctl::Main::chkAdd30secMan, ctl::Main::btnViewPRJdata,
             ctl::Main::chkUpdatePRJfile});
}

namespace {

void Browse(AppState& s, Host& host) {
  FormView& main = host.Form(forms::kMain);
  if (!UserModelsClean(s, main)) {
    ShutDown(s, host);
    return;
  }
  const std::string path = ShowCommonDialog(s, host, "Open Velloran Project File (PRJ)", s.DefaultDir,
                                            "PRJ File (*.prj)|*.prj", 1, false, "");
  if (path.empty()) return;

  // Opening reads thousands of values of a few files: each file is checked once, and again after
  // anything that may have changed it (a message shown, a file written).
  const platform::FileCheckScope scope;
  main.SetBusy(true);
  ResetMainWindow(s, main);
  // The dialog has left the current folder at the chosen file's folder.
  s.ProjectFolder = platform::CurDir();
  FlushProfileCache(path);

  // Opening may write the Sound INI file: a project that another run is processing is not opened.
  if (ValidateProjectFiles(s, main, path) && !RefuseWhileProcessed(s)) {
    EnableProjectControls(s, main);
    main.SetText(ctl::Main::txtProjectFilePath, path);
    GetProjectFileInfo(s, main);
    CheckForSound(s);
    GetNumberOfBackUps(s, main);
    EnableProjectActions(s, main);
  } else {
    ResetMainWindow(s, main);
  }
  main.SetBusy(false);
}

}  // namespace

void BrowseProjectFile(AppState& s, Host& host) {
  try {
    Browse(s, host);
  } catch (...) {
    // Each step reports its own failures; this catches what none of them expects (a chosen
    // file's folder that vanished before it could become the current folder), so that the
    // window is left without a half-opened project.
    FormView& main = host.Form(forms::kMain);
    MsgBox(UnexpectedErrorText("btnBrowseProjectFile_Click", CurrentError()));
    ResetMainWindow(s, main);
    main.SetBusy(false);
  }
}

}  // namespace vpm
