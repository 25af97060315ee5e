// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Installation.h"

#include "app/RegistryAccess.h"
#include "controls/Main.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {

bool GetInstallPaths(AppState& state) {
  std::string s = GetRegStr(kMCM2RegKey, "HardDriveRootPath", Hive::HKLM);
  if (s.empty()) {
    MsgBox("Cannot find the path to MCM2 in the Windows Registry.  Please make sure the program is correctly installed.",
           MsgButtons::OK, MsgIcon::Critical, state.MsgTitle);
    return false;
  }
  state.MCM2Path = s;

  s = GetRegStr(kVelloranRegKey, "HardDriveRootPath", Hive::HKLM);
  if (s.empty()) {
    MsgBox(
        "Cannot find the path to Velloran in the Windows Registry.  Please make sure the program is correctly "
        "installed.",
        MsgButtons::OK, MsgIcon::Critical, state.MsgTitle);
    return false;
  }
  state.VelloranPath = s;
  state.UserModelsPath = s + "\\UserModels";

  bool writable = false;
  if (platform::FolderExists(state.UserModelsPath)) {
    // Creating and deleting a file proves the folder writable.
    const std::string probe = state.UserModelsPath + "\\TestUserModelsPath.jef";
    try {
      platform::AppendFile(probe, "");
      platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, probe.c_str());
      writable = true;
      platform::DeleteFile(probe);
    } catch (const RuntimeError& e) {
      // Another start of the program probing the same folder at the same moment may have deleted
      // the file first: the file was made, so the folder is writable all the same.
      writable = writable && e.number() == kErrFileNotFound;
    }
  }
  if (!writable) {
    MsgBox("Cannot find the path to UserModels.  Please make sure that Velloran is correctly installed.",
           MsgButtons::OK, MsgIcon::Critical, state.MsgTitle);
    return false;
  }
  return true;
}

bool CheckUserModelsForTDfiles(const AppState& state, std::vector<std::string>* listed) {
  std::vector<std::string> files = platform::ListFiles(state.UserModelsPath + "\\*_TD_*.slt");
  if (listed) *listed = files;
  if (!files.empty()) {
    MsgBox("Error - There were " + Str(static_cast<int64_t>(files.size())) +
               " '*_TD_*.slt' files found in your UserModels folder.",
           MsgButtons::OK, MsgIcon::Critical, state.MsgTitle);
    return false;
  }
  return true;
}

bool UserModelsClean(const AppState& s, FormView& main) {
  std::vector<std::string> listed;
  const bool clean = CheckUserModelsForTDfiles(s, &listed);
  main.ClearList(ctl::Main::fList);
  for (const auto& name : listed) main.AddItem(ctl::Main::fList, name);
  return clean;
}

}  // namespace vpm
