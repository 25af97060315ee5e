// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's Sound Options button and the dialog it opens (frmSoundOptions): the Sound
// INI file's listing and the buttons that lead into the two sound editors.
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// btnSoundOptions: when the project has no Sound INI file, asks "You have not created a sound
/// INI file for this project.  Do you want to create one now?" (Yes/No, no icon, MsgTitle) and on
/// Yes creates it empty (on No nothing happens); then sets the dialog's heading to ProjectName &
/// "_Sound.ini  -  File Listing:", fills it (ReadSoundINIfile) and shows it modally. A file that
/// cannot be created shows "Unexpected error in btnSoundOptions: " description " (" number ")".
void SoundOptionsClicked(AppState& state, Host& host);

/// The dialog's events: btnAddStaticSound, btnEditStaticSound, btnAddEditObjectSound open the
/// editors; OKButton hides the dialog.
void SoundOptionsEvent(AppState& state, Host& host, const std::string& control);

}  // namespace vpm
