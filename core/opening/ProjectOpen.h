// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a project: the main window's Browse button, from the choice of a PRJ file to the
// window showing the project with its options unlocked.
#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// The main window's btnBrowseProjectFile: refuses to go on (and ends the program) while
/// numbered SLT copies lie in UserModels; asks for a PRJ file (cancel changes nothing); resets
/// the window; validates the project; on success enables the project's controls, reads its scene
/// settings, brings its Sound INI file into line and counts its backups. A refused project
/// leaves the window reset.
void BrowseProjectFile(AppState& state, Host& host);

/// Enables what a validated project unlocks, before its settings are read (the source facts,
/// the scene options frame, the Modify switches, crowd sounds, the change-log box when the log is
/// generated).
void EnableProjectControls(const AppState& state, FormView& main);

/// Enables what an opened project unlocks after its settings are read (processing, the file
/// options, backups, sounds, animations, the PRJ viewer; textures only with SLT models; the
/// high-definition box only for a Quarry track).
void EnableProjectActions(const AppState& state, FormView& main);

}  // namespace vpm
