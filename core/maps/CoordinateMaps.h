// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The static sound editor's aids for placing a sound: the list of the scene's static models and
// the coordinate maps, pictures of the terrain's tiles whose corner labels show world coordinates.
#include "app/AppState.h"
#include "app/FormView.h"
#include "app/Host.h"

namespace vpm {

/// Fills comboViewModelPositions of frmStaticSoundOptions: clears it, sets its text to "", empties
/// the model position shown beside it (lblPositionValue) and adds
/// "<n>: <SLT of [Model<n>]>" for n = 1 .. NumberOfStaticModels, read from SCNfileFull. An
/// unexpected error shows "Unexpected error in LoadViewModelPositions: <description> (<number>)"
/// (OK, no icon, default title); the items added before it stay.
void LoadViewModelPositions(AppState& state, Host& host);

/// The static sound editor's btnViewCoordinateMap: for event types 1, 3, 4 and 5 updates and shows
/// frmView3X3CoordinateMap modally, for 2 (National) frmView5X5CoordinateMap; any other event
/// type does nothing.
void ViewCoordinateMapClicked(AppState& state, Host& host);

/// Sets the 16 captions lbl00 .. lbl33 of the 3 x 3 map (`map`) from the scene's
/// [Environment] TerrainWidthScale and the event type. An empty TerrainWidth, then an empty
/// TerrainWidthScale, each show their "Cannot determine ... Using default..." message (the scale
/// then takes its default). An unexpected error (a corner too large for a whole number) shows
/// "Unexpected error in Update3X3CoordinateMap: ..."; the labels set before it keep their captions.
void Update3X3CoordinateMap(const AppState& state, FormView& map);

/// The same for the 36 captions lbl00 .. lbl55 of the 5 x 5 map of National tracks; its
/// unexpected-error message names UpdateNatCoordinateMap.
void UpdateNatCoordinateMap(const AppState& state, FormView& map);

}  // namespace vpm
