#include "app/Startup.h"

#include <cmath>

#include "app/Installation.h"
#include "app/MainWindowReset.h"
#include "app/Messages.h"
#include "app/RegistryAccess.h"
#include "app/Settings.h"
#include "backup/RestoreDialog.h"
#include "checker/InternalFiles.h"
#include "ini/IniStore.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"
#include "sounds/SoundResourceList.h"

namespace vpm {

const char* const kInternalCUBfiles[14] = {"Burn03.cub",  "Terra01.cub", "Terra03.cub", "Terra04.cub", "Terra05.cub",
                                           "Terra06.cub", "Terra09.cub", "Terra11.cub", "Terra12.cub", "Terra15.cub",
                                           "Terra16.cub", "Terra17.cub", "Terra18.cub", "wind01.cub"};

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

// The windows hidden by ShutDown, in its order (the main window last).
const char* const kShutDownOrder[] = {forms::kAdvancedSettings,
                                      forms::kBackUpProject,
                                      forms::kObjectSoundOptions,
                                      forms::kOpenFile,
                                      forms::kOptionalFiles,
                                      forms::kRestoreBackUp,
                                      forms::kSoundOptions,
                                      forms::kStaticSoundOptions,
                                      forms::kView3X3CoordinateMap,
                                      forms::kView5X5CoordinateMap,
                                      forms::kReadPRJ,
                                      forms::kMain};

}  // namespace

void Main(AppState& s, Host& host) {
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
    adv.SetEnabled("chkShowDebugLists", true);
    adv.SetVisible("chkShowDebugLists", true);
  }

  host.Load(forms::kMain);
  FormView& main = host.Form(forms::kMain);
  main.SetHeightTwips(kMainWindowHeight);
  for (const char* f : kDialogsInLoadOrder) host.Load(f);
  LoadRestoreBackUp(host.Form(forms::kRestoreBackUp));

  main.SetCaption("lblVersion", "Version 1.1");

  LoadSettings(s, main, adv);
  LoadOptionalFiles(s, host.Form(forms::kOptionalFiles));
  host.Show(forms::kMain);

  ResetMainWindow(s, main);

  if (platform::RegUserFileDamaged())
    MsgBox("Your settings file " + platform::UserRegistryFile() +
               " cannot be read.  Default settings are used, and no setting will be saved until the file is "
               "repaired or removed.",
           MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);

  if (!GetInstallPaths(s)) {
    ShutDown(s, host);
    return;
  }
  std::vector<std::string> listed;
  bool clean = CheckUserModelsForTDfiles(s, &listed);
  main.ClearList("fList");
  for (const auto& name : listed) main.AddItem("fList", name);
  if (!clean) {
    ShutDown(s, host);
    return;
  }

  LoadSoundResourceList(host.Form(forms::kStaticSoundOptions));
  LoadSoundResourceList(host.Form(forms::kObjectSoundOptions));
  GetInternalCUBfiles(main);
  LoadInternalFiles();

  main.SetEnabled("btnBrowseProjectFile", true);
}

void ShutDown(AppState& s, Host& host) {
  (void)s;
  for (const char* f : kShutDownOrder) host.Hide(f);
  // Changes still collected for a large INI file reach the disk before the program ends.
  FlushIniWrites();
  host.ShutDown();
}

void GetInternalCUBfiles(FormView& main) {
  for (const char* name : kInternalCUBfiles) main.AddItem("comboCubeFile", name);
}

bool CheckInternalCUBfile(const std::string& name) {
  for (const char* cube : kInternalCUBfiles)
    if (EqualsNoCase(name, cube)) return true;
  return false;
}

}  // namespace vpm
