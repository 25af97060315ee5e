// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as start-up leaves it, over plain-value windows, ready to open projects through the
// real Browse button: state with PI and the title set, the settings' defaults, the main window
// reset, the sky-cube list filled, every window's events routed to the real handlers, and every
// message recorded (questions answered from the recorder's script).
#include <string>

#include "app/AppState.h"
#include "runtime/Messages.h"
#include "shell/ValueHost.h"

namespace vpm::test {

class ProjectSession {
 public:
  /// `userModelsWin`: the editor's UserModels folder (may be missing: no numbered copies then).
  explicit ProjectSession(const std::string& userModelsWin = "");

  /// Answers the system file dialog with `prjWin` and clicks btnBrowseProjectFile. Returns true
  /// when the project opened (btnProcess enabled afterwards).
  bool Open(const std::string& prjWin);

  ValueFormView& Main() { return host.Form(forms::kMain); }
  /// The texts of the recorded messages, in order.
  std::vector<std::string> Texts() const { return messages.Texts(); }

  AppState state;
  ValueHost host;
  MessageRecorder messages;

 private:
  ScopedMessenger scoped_{&messages};
};

}  // namespace vpm::test
