#include "app/Launcher.h"

#include "app/Messages.h"
#include "platform/Launch.h"
#include "platform/WinPath.h"

namespace vpm {

void LaunchFile(const std::string& file, const std::string& parameters, const std::string& folder) {
  if (platform::ShellOpen(file, parameters, folder) <= 32) MsgBox("Error launching " + file);
}

void LaunchHelpFile(const std::string& file) {
  if (platform::ShellOpen(file, "", "") <= 32) MsgBox("Error launching help file.");
}

std::string HelpFilePath() { return platform::AppPath() + "\\" + platform::AppExeName() + "_Help.html"; }

}  // namespace vpm
