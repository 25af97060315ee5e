// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two sound editors share: the masked number boxes (mask "####.#", shown "0000.0"),
// the T/F flag boxes with their defaults, and the WAV file browse with its duplicate-name check.
#include <string>

#include "app/AppState.h"
#include "app/FormView.h"
#include "app/Host.h"

namespace vpm {

/// The number of a masked box's text (leading-number rule) as the box shows it: "0000.0"
/// ("120" -> "0120.0", "-4.5" -> "-0004.5", "" -> "0000.0").
std::string DisplayNumber(const std::string& text);

/// The number of a masked box's text as the Sound INI file stores it: "0.0" ("0120.0" -> "120.0").
std::string StoredNumber(const std::string& text);

/// Lost focus of a control of either editor: comboSoundLooping and comboSoundForce2D take their
/// default ("T", respectively "F") when their text is neither "T" nor "F" in upper case; a masked
/// box (msk...) is shown in its "0000.0" format. Other controls are left alone.
void SoundFieldLostFocus(FormView& editor, const std::string& control);

/// The Browse button of either editor: a WAV file of the project folder picked with the
/// program's open-file dialog becomes, as its base name (no folder, no extension), the text of
/// the editor's comboSoundResourceFile. A base name equal to an internal sound name (any letter
/// case) is refused with "Invalid File Name!!  There is already an internal Wav file with the
/// same name.  Please rename your Wav file." (exclamation, MsgTitle) and changes nothing.
/// Nothing happens when the dialog returns no name.
void BrowseSoundWav(const AppState& state, Host& host, FormView& editor);

}  // namespace vpm
