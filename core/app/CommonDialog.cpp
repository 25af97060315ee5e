// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommonDialog.h"

#include "app/RegistryAccess.h"
#include "platform/WinPath.h"

namespace vpm {

std::string ShowCommonDialog(AppState& state, Host& host, const std::string& title, const std::string& initDir,
                             const std::string& filter, int filterIndex, bool saveFlag, const std::string& fileName) {
  FileDialogRequest request{title, initDir, filter, filterIndex, saveFlag, fileName};
  const std::optional<std::string> preset = host.TakeFileAnswer();
  std::string chosen = preset ? *preset : host.AskFile(request);
  if (chosen.empty()) return "";
  // The dialog leaves the current folder at the chosen file's folder.
  size_t slash = chosen.rfind('\\');
  if (slash != std::string::npos) platform::ChDir(slash == 2 ? chosen.substr(0, 3) : chosen.substr(0, slash));
  state.DefaultDir = platform::CurDir();
  SaveDefaultDir(state);
  return chosen;
}

}  // namespace vpm
