// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The BackUp Project dialog (frmBackUpProject) and the main window's button that opens it.
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// The main window's btnBackUpProject: GetNumberOfBackUps, txtBackUpProjectPath set to "" and
/// then to BackUpBaseName & NextBackUp, and the dialog shown modally.
void BackUpProjectClicked(AppState& state, Host& host);

/// frmBackUpProject's events. OKButton: BackUpProject with its progress shown in
/// lblBackUpProgress while the window keeps taking events (both buttons disabled meanwhile),
/// then GetNumberOfBackUps on the main window and the dialog hidden; no completion message.
/// CancelButton hides the dialog.
void BackUpProjectEvent(AppState& state, Host& host, const std::string& control);

/// True while a backup is being copied (the dialog must not be closed then).
bool BackUpRunning();

}  // namespace vpm
