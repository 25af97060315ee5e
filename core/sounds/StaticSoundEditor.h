// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The static sound editor (frmStaticSoundOptions): adds, edits, steps through and deletes the
// [StaticSound<i>] sections of the Sound INI file, and shows the approximate position of a
// static model of the scene.
#include <string>

#include "app/AppState.h"
#include "app/FormView.h"
#include "app/Host.h"

namespace vpm {

/// Empties the editor: frameStaticSound caption ""; the five masked boxes "0000.0";
/// comboSoundResourceFile ""; comboSoundLooping "T"; comboSoundForce2D "F". lblSoundType keeps
/// its caption.
void ResetStaticSoundForm(FormView& editor);

/// Shows [StaticSound<i>] of the Sound INI file: the frame's caption, the SoundType caption, the
/// position and distances as "0000.0", the resource and the two flags as they stand. Missing
/// keys show as empty (numbers as 0000.0). An error shows "Unexpected error in LoadStaticSound: "
/// description " (" number ")".
void LoadStaticSound(const AppState& state, int i, FormView& editor);

/// Writes the shown sound into the section named by frameStaticSound's caption, keys in the
/// editors' order, numbers as "0.0"; when adding, first raises StaticSoundCount and writes it as
/// [Sounds] NumStaticSounds. Returns true when everything was written; an error shows
/// "Unexpected error in SaveStaticSound: " description " (" number ")", puts StaticSoundCount
/// back and returns false. The file is replaced whole once (SoundIniEdit): a failure leaves it as
/// it was.
bool SaveStaticSound(AppState& state, FormView& editor);

/// Removes the sound CurrentStaticSound, moving the last sound into its place, and writes the
/// listing of the sound options dialog, without the emptied section headers (and the blank
/// lines above them), back over the file. The last sound also takes [Sounds] with it. An error
/// shows "Unexpected error in DeleteStaticSoundEntry: " description " (" number ")"; when the
/// file could not be listed whole the listing is not written back. All of it reaches the file in
/// one replacement (SoundIniEdit): an error leaves the file as it was.
void DeleteStaticSoundEntry(AppState& state, FormView& soundOptions);

/// btnAddStaticSound of the sound options dialog: the editor shown modally for a new section
/// StaticSound<StaticSoundCount + 1>, without its navigation and delete buttons.
void AddStaticSound(AppState& state, Host& host);

/// btnEditStaticSound of the sound options dialog: the editor shown modally on sound 1 with Back,
/// Forward and Delete; the model positions list keeps what the last Add filled in.
void EditStaticSound(AppState& state, Host& host);

/// The editor's events: btnBack, btnForward, btnSave, CancelButton, btnDeleteStaticSound,
/// btnBrowseEmitterWav and the model positions list.
void StaticSoundEvent(AppState& state, Host& host, const std::string& control);

/// The editor's lost-focus rules (flag boxes, masked boxes, the model positions list).
void StaticSoundLostFocus(AppState& state, Host& host, const std::string& control);

/// comboViewModelPositions: when its text equals one of its items (no regard to case), the
/// position of that model ([Model<n>] Position of the SCN file, n the text before ":") rounded to
/// whole numbers (halves to even) goes to lblPositionValue as "X, Y, Z".
void ShowModelPosition(const AppState& state, FormView& editor);

}  // namespace vpm
