#pragma once
// The texture branch of a processing run (the hidden button Command1).
#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// The message of a run that asks for textures while this version cannot process them.
inline constexpr const char* kTexturesNotAvailable =
    "Texture processing is not available in this version of Velloran Project Manager.  Untick \"Process Texures\" "
    "to process the project without its textures.";

/// Command1: after an earlier failure removes the temporary files (under the settings) and ends.
/// Otherwise the texture job would be prepared and makecmp run; this version has no texture
/// processing yet, so the run ends as a texture run that failed ends: TexturesProcessed False,
/// ProcessingError raised, the message recorded in the change log and shown critical, and
/// completion (Command2) reports the run as incomplete.
void Command1Clicked(AppState& state, Host& host);

}  // namespace vpm
