// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The object sound editor (frmObjectSoundOptions): attaches a sound to one static model of the
// scene ([Model<n>] of the Sound INI file), changes it or removes it.
#include <string>

#include "app/AppState.h"
#include "app/FormView.h"
#include "app/Host.h"

namespace vpm {

/// Empties the editor: frameModelNumber caption "Model Number"; comboSelectModel and
/// comboSoundResourceFile ""; both distance boxes "0000.0"; comboSoundLooping "T";
/// comboSoundForce2D "F".
void ResetObjectSoundForm(FormView& editor);

/// Fills comboSelectModel (cleared, text emptied first) with one item per static model n:
/// "Model<n>: " & the SCN file's [Model<n>] SLT, prefixed by "* " when the Sound INI file exists
/// and its [Model<n>] SoundResourceFile is non-empty. An error shows "Unexpected error in
/// LoadSelectModelList: " description " (" number ")".
void LoadSelectModelList(const AppState& state, FormView& editor);

/// Shows the sound keys of the Sound INI file's [section] that are non-empty (distances as
/// "0000.0"); empty ones leave their controls as they are. Returns true when any of the five keys
/// is non-empty. An error shows "Unexpected error in LoadObjectSound: " description " (" number
/// ")" and returns false.
bool LoadObjectSound(const AppState& state, const std::string& section, FormView& editor);

/// Writes the five sound keys into the section named by frameModelNumber's caption (created when
/// missing; [Sounds] untouched), distances as "0.0". Returns true when everything was written;
/// an error shows "Unexpected error in SaveObjectSound: " description " (" number ")" and
/// returns false. The file is replaced whole once (SoundIniEdit): a failure leaves it as it was.
bool SaveObjectSound(const AppState& state, FormView& editor);

/// Removes the sound keys of the chosen model's section and writes the sound options dialog's
/// listing, without that section's header (and the blank line above it), back over the file. An
/// error shows "Unexpected error in DeleteObjectSoundEntry: " description " (" number ")"; when
/// the file could not be listed whole the listing is not written back. All of it reaches the file
/// in one replacement (SoundIniEdit): an error leaves the file as it was.
void DeleteObjectSoundEntry(AppState& state, const FormView& editor, FormView& soundOptions);

/// btnAddEditObjectSound of the sound options dialog: the editor reset, its model list filled,
/// Delete disabled, shown modally.
void OpenObjectSoundEditor(AppState& state, Host& host);

/// The editor's events: comboSelectModel (a model picked), btnSave, CancelButton,
/// btnDeleteObjectSound, btnBrowseObjectWav.
void ObjectSoundEvent(AppState& state, Host& host, const std::string& control);

/// The editor's lost-focus rules (flag boxes, masked boxes).
void ObjectSoundLostFocus(Host& host, const std::string& control);

}  // namespace vpm
