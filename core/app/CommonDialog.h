// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's use of the system's open/save dialog.
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// Shows the system's file dialog. On a choice: the current folder becomes the chosen file's
/// folder, DefaultDir takes it and is stored in the registry; the chosen path is returned.
/// On cancel: "" and DefaultDir and the registry stay as they were.
std::string ShowCommonDialog(AppState& state, Host& host, const std::string& title, const std::string& initDir,
                             const std::string& filter, int filterIndex, bool saveFlag, const std::string& fileName);

}  // namespace vpm
