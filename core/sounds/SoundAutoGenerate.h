// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing a project's Sound INI file into line with the sounds its SCN file holds, when the
// project is opened: the file is made from the scene when it is missing and the scene has
// sounds, and takes the scene's sound values when it exists.
#include <string>

#include "app/AppState.h"

namespace vpm {

/// The seven keys of a static sound section, in the order the editors write them.
extern const char* const kStaticSoundKeys[7];
/// The four sound keys of a model section that follow its SoundResourceFile.
extern const char* const kObjectSoundKeys[4];

/// Runs once per opening: updates an existing Sound INI file from the SCN file, or creates one
/// (after an information message) when the scene has static sounds or a model with a sound.
/// A project without sounds gets no file. An unexpected error shows "Unexpected error in
/// CheckForSound " with number and description.
void CheckForSound(const AppState& state);

/// Creates the Sound INI file (overwriting one that exists) from the SCN file's static sounds
/// and model sounds, empty values included. An error shows "Unexpected error in
/// AutoGenerateSoundINIfile " with number and description and ends the generation.
void AutoGenerateSoundINIfile(const AppState& state);

/// Writes the SCN file's static sound count into the existing Sound INI file and every
/// non-empty SCN sound value that differs from the file's (exact comparison); an empty SCN value
/// never erases one. An error shows "Unexpected error in AutoUpdateSoundINIfile " with number
/// and description and ends the update.
void AutoUpdateSoundINIfile(const AppState& state);

}  // namespace vpm
