// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Startup.h"

#include <cmath>

#include "app/Installation.h"
#include "app/MainWindowReset.h"
#include "app/RegistryAccess.h"
#include "app/Settings.h"
#include "app/ShutDown.h"
#include "app/WinePrefixChoice.h"
#include "backup/RestoreDialog.h"
#include "checker/InternalFiles.h"
#include "controls/AdvancedSettings.h"
#include "controls/Main.h"
#include "ini/IniStore.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "project/SkyCubes.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "sounds/SoundResourceList.h"

namespace vpm {

namespace {

// The windows loaded hidden after the main window, in start-up order.
const char* const kDialogsInLoadOrder[] = {forms::kBackUpProject,
                                           forms::kObjectSoundOptions,
                                           forms::kOpenFile,
                                           forms::kOptionalFiles,
                                           forms::kRestoreBackUp,
                                           forms::kSoundOptions,
                                           forms::kStaticSoundOptions,
                                           forms::kView3X3CoordinateMap,
                                           forms::kView5X5CoordinateMap,
                                           forms::kReadPRJ};

}  // namespace

void Main(AppState& s, Host& host, const std::string& winePrefix) {
  s.PI = 4.0 * std::atan(1.0);
  s.AllowDebugLists = false;
  s.MainWindowReady = false;
  s.MsgTitle = "Velloran Project Manager";

  s.DefaultDir = GetRegStr("Software\\" + s.MsgTitle, "DefaultDir", Hive::HKCU);
  if (s.DefaultDir.empty()) s.DefaultDir = platform::CurDir();

  s.MakeCmpRunning = 0;

  host.Load(forms::kAdvancedSettings);
  FormView& adv = host.Form(forms::kAdvancedSettings);
  if (GetRegStr("Software\\" + s.MsgTitle, "AllowDebugLists", Hive::HKCU) == "1") {
    s.AllowDebugLists = true;
    adv.SetEnabled(ctl::AdvancedSettings::chkShowDebugLists, true);
    adv.SetVisible(ctl::AdvancedSettings::chkShowDebugLists, true);
  }

  host.Load(forms::kMain);
  FormView& main = host.Form(forms::kMain);
  main.SetHeightTwips(kMainWindowHeight);
  for (const char* f : kDialogsInLoadOrder) host.Load(f);
  LoadRestoreBackUp(host.Form(forms::kRestoreBackUp));

  main.SetCaption(ctl::Main::lblVersion, "Version 1.1");

  LoadSettings(s, main, adv);
  LoadOptionalFiles(s, host.Form(forms::kOptionalFiles));
  host.Show(forms::kMain);

  ResetMainWindow(s, main);

  if (platform::RegUserFileDamaged())
    MsgBox("Your settings file " + platform::UserRegistryFile() +
               " cannot be read.  Default settings are used, and no setting will be saved until the file is "
               "repaired or removed.",
           MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);

  WinePrefixStart prefix;
  if (!SetUpWinePrefix(s, host, winePrefix, prefix)) {
    ShutDown(s, host);
    return;
  }
  if (!GetInstallPaths(s) && !OfferWinePrefixFolder(s, host)) {
    ShutDown(s, host);
    return;
  }
  std::vector<std::string> listed;
  bool clean = CheckUserModelsForTDfiles(s, &listed);
  main.ClearList(ctl::Main::fList);
  for (const auto& name : listed) main.AddItem(ctl::Main::fList, name);
  if (!clean) {
    ShutDown(s, host);
    return;
  }

  LoadSoundResourceList(host.Form(forms::kStaticSoundOptions));
  LoadSoundResourceList(host.Form(forms::kObjectSoundOptions));
  GetInternalCUBfiles(main);
  LoadInternalFiles();

  main.SetEnabled(ctl::Main::btnBrowseProjectFile, true);
}

}  // namespace vpm
