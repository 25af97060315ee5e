// SPDX-License-Identifier: GPL-3.0-or-later
#include "opening/OpenNamedProject.h"

#include "controls/Main.h"
#include "platform/ArgumentPath.h"
#include "runtime/Messages.h"

namespace vpm {
namespace {

std::string Reason(platform::ArgumentProblem problem) {
  switch (problem) {
    case platform::ArgumentProblem::Missing:
      return "The file does not exist.";
    case platform::ArgumentProblem::NotAFile:
      return "It is a folder or a device, not a file.";
    case platform::ArgumentProblem::Unreadable:
      return "You have no permission to read it.";
    case platform::ArgumentProblem::NoDrive:
      return "It lies on no drive of the Wine drive map.";
    case platform::ArgumentProblem::None:
      break;
  }
  return "";
}

}  // namespace

void OpenNamedProject(AppState& state, Host& host, const std::string& given) {
  const platform::ArgumentPath named = platform::ResolveArgumentPath(given);
  if (!named.winPath) {
    MsgBox("Cannot open the project file " + given + "\n\n" + Reason(named.problem), MsgButtons::OK,
           MsgIcon::Exclamation);
    return;
  }
  host.AnswerNextFileDialog(*named.winPath);
  host.Form(forms::kMain).Click(ctl::Main::btnBrowseProjectFile);
  host.TakeFileAnswer();  // unused when the button did not reach its dialog
}

}  // namespace vpm
