// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Events.h"

#include "app/Launcher.h"
#include "app/Settings.h"
#include "app/ShutDown.h"
#include "app/WinePrefixChoice.h"
#include "backup/BackUpDialog.h"
#include "backup/RestoreDialog.h"
#include "controls/Main.h"
#include "controls/OptionalFiles.h"
#include "controls/StaticSoundOptions.h"
#include "maps/CoordinateMaps.h"
#include "opening/ProjectOpen.h"
#include "prj/ReadPRJ.h"
#include "processing/Completion.h"
#include "processing/MakeCmpRunner.h"
#include "processing/ProcessDriver.h"
#include "processing/TextureStep.h"
#include "project/OpenFileDialog.h"
#include "project/OptionControls.h"
#include "sounds/ObjectSoundEditor.h"
#include "sounds/SoundOptions.h"
#include "sounds/StaticSoundEditor.h"

namespace vpm {
namespace {

void MainWindowEvent(AppState& s, Host& host, const std::string& c) {
  FormView& main = host.Form(forms::kMain);
  if (c == ctl::Main::btnExit) {
    ShutDown(s, host);
  } else if (c == ctl::Main::btnLaunchVelloran) {
    LaunchFile(s.VelloranPath + "\\Velloran.exe", "", s.VelloranPath);
  } else if (c == ctl::Main::btnLaunchMCM2) {
    LaunchFile(s.MCM2Path + "\\MCM2.exe", "", s.MCM2Path);
  } else if (c == ctl::Main::btnViewHelp) {
    LaunchHelpFile(HelpFilePath());
  } else if (c == ctl::Main::btnAdvanced) {
    OpenAdvancedSettings(s, host.Form(forms::kAdvancedSettings));
    host.Form(forms::kAdvancedSettings).SetCaption(ctl::AdvancedSettings::lblWinePrefix, WinePrefixCaption());
    host.ShowModal(forms::kAdvancedSettings);
  } else if (c == ctl::Main::btnOptionalFiles) {
    LoadOptionalFiles(s, host.Form(forms::kOptionalFiles));
    host.ShowModal(forms::kOptionalFiles);
  } else if (c == ctl::Main::chkViewChanges) {
    ViewChangesClicked(s, main);
  } else if (c == ctl::Main::btnBrowseProjectFile) {
    BrowseProjectFile(s, host);
  } else if (c == ctl::Main::btnBrowseCubeFile) {
    BrowseCubeFile(s, host);
  } else if (c == ctl::Main::btnProcess) {
    ProcessClicked(s, host);
  } else if (c == ctl::Main::Command1) {
    Command1Clicked(s, host);
  } else if (c == ctl::Main::Command2) {
    Command2Clicked(s, host);
  } else if (c == ctl::Main::btnSoundOptions) {
    SoundOptionsClicked(s, host);
  } else if (c == ctl::Main::btnViewPRJdata) {
    ViewPRJdata(s, host);
  } else if (c == ctl::Main::btnBackUpProject) {
    BackUpProjectClicked(s, host);
  } else if (c == ctl::Main::btnRestoreBackUp) {
    RestoreBackUpClicked(s, host);
  } else if (c == ctl::Main::btnTestEditPRJ) {
    // The Test button does nothing.
  } else {
    OptionControlEvent(s, main, c);
  }
}

}  // namespace

void DispatchEvent(AppState& s, Host& host, const std::string& formName, const std::string& c) {
  if (host.ShuttingDown()) return;
  if (formName == forms::kMain) {
    MainWindowEvent(s, host, c);
  } else if (formName == forms::kAdvancedSettings && c == ctl::AdvancedSettings::btnChooseWinePrefix) {
    ChooseAnotherWinePrefix(s, host);
    host.Form(forms::kAdvancedSettings).SetCaption(ctl::AdvancedSettings::lblWinePrefix, WinePrefixCaption());
  } else if (formName == forms::kAdvancedSettings) {
    if (AdvancedSettingsEvent(s, host.Form(forms::kMain), host.Form(forms::kAdvancedSettings), c))
      host.Hide(forms::kAdvancedSettings);
  } else if (formName == forms::kOptionalFiles) {
    if (c == ctl::OptionalFiles::OKButton) {
      SaveOptionalFiles(s, host.Form(forms::kOptionalFiles));
      host.Hide(forms::kOptionalFiles);
    }
  } else if (formName == forms::kOpenFile) {
    OpenFileDialogEvent(s, host, c);
  } else if (formName == forms::kReadPRJ) {
    ReadPRJEvent(host, c);
  } else if (formName == forms::kSoundOptions) {
    SoundOptionsEvent(s, host, c);
  } else if (formName == forms::kStaticSoundOptions) {
    if (c == ctl::StaticSoundOptions::btnViewCoordinateMap)
      ViewCoordinateMapClicked(s, host);
    else
      StaticSoundEvent(s, host, c);
  } else if (formName == forms::kObjectSoundOptions) {
    ObjectSoundEvent(s, host, c);
  } else if (formName == forms::kBackUpProject) {
    BackUpProjectEvent(s, host, c);
  } else if (formName == forms::kRestoreBackUp) {
    RestoreBackUpEvent(s, host, c);
  } else if (formName == forms::kRunMakeCmp) {
    RunMakeCmpEvent(s, host, c);
  }
}

void DispatchDblClick(AppState& s, Host& host, const std::string& formName, const std::string& c) {
  if (host.ShuttingDown()) return;
  if (formName == forms::kOpenFile) OpenFileDialogDblClick(host, c);
  if (formName == forms::kRestoreBackUp) RestoreBackUpDblClick(s, host, c);
}

bool QueryUnload(AppState& s, Host& host, const std::string& formName) {
  // A backup being copied keeps its dialog (and so the program) open until it ends.
  if (BackUpRunning()) return false;
  if (formName == forms::kMain) {
    // Closing the program while the texture compiler works asks first; a stop ends the run where
    // it stands, with its temporaries cleaned up.
    if (MakeCmpRunInProgress(s) && !AskToStopMakeCmpRun(s, host)) return false;
    ShutDown(s, host);
    return true;
  }
  // The runner window stays while its run goes on: its timers bring the run to its completion or
  // its time limit, and closing it would leave the main window disabled for good.
  if (formName == forms::kRunMakeCmp && MakeCmpRunInProgress(s)) return false;
  // Closing a settings dialog by its close box stores its values as its OK button does.
  if (formName == forms::kAdvancedSettings) SaveSettings(s);
  if (formName == forms::kOptionalFiles) SaveOptionalFiles(s, host.Form(forms::kOptionalFiles));
  host.Hide(formName);
  return false;
}

void DispatchLostFocus(AppState& s, Host& host, const std::string& formName, const std::string& c) {
  if (host.ShuttingDown()) return;
  if (formName == forms::kOptionalFiles) OptionalFileComboLostFocus(host.Form(forms::kOptionalFiles), c);
  if (formName == forms::kMain) OptionControlLostFocus(host.Form(forms::kMain), c);
  if (formName == forms::kStaticSoundOptions) StaticSoundLostFocus(s, host, c);
  if (formName == forms::kObjectSoundOptions) ObjectSoundLostFocus(host, c);
}

}  // namespace vpm
