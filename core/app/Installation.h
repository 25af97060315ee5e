// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installation checks made before the program is usable: the game, the editor and a
// writable UserModels folder, and no numbered SLT copies lying directly in UserModels.
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FormView.h"
#include "platform/WinePrefixes.h"

namespace vpm {

/// Registry keys of the game and of the track editor (HKLM).
inline constexpr const char* kMCM2RegKey = platform::kGameRegistryKey;
inline constexpr const char* kVelloranRegKey = platform::kEditorRegistryKey;

/// Finds MCM2Path, VelloranPath and UserModelsPath and proves UserModels writable. Shows the
/// critical message of the first failure and returns false.
bool GetInstallPaths(AppState& state);

/// Lists the numbered SLT copies ("*_TD_*.slt") found directly in UserModels into `listed` (the
/// main window's file list) and refuses with a critical message when there is at least one.
bool CheckUserModelsForTDfiles(const AppState& state, std::vector<std::string>* listed = nullptr);

/// CheckUserModelsForTDfiles with what it finds shown in the main window's file list (fList,
/// cleared first). True when UserModels holds no numbered copies.
bool UserModelsClean(const AppState& state, FormView& main);

}  // namespace vpm
