// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Sound Options dialog's listing of the Sound INI file (lstSoundINI): reading the file into
// it, and the delete operations' edits of the listing that are then written back over the file.
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// The lines of the Sound INI file as the listing shows them: a line ends at CR LF, a lone CR or
/// a lone LF (the profile functions read all three, so a file saved by a Linux editor lists line
/// by line too); blank lines are kept; a final line end does not start another line.
std::vector<std::string> ListingLines(const std::string& text);

/// Fills the sound options dialog from the Sound INI file: btnAddEditObjectSound enabled when
/// SLTcount >= 1; lstSoundINI cleared and lblNumStaticSounds emptied; then, when the file exists,
/// its read-only attribute cleared (attributes 32), every line listed unchanged, StaticSoundCount
/// set from [Sounds] NumStaticSounds (0 when empty or not above 0), the count shown and
/// btnEditStaticSound enabled when it is at least 1. Returns true when the listing holds the
/// whole file (or there is no file); an error shows "Unexpected error in ReadSoundINIfile: "
/// description " (" number ")" and returns false.
bool ReadSoundINIfile(AppState& state, FormView& soundOptions);
/// The same from another file: the copy of the Sound INI file an edit is working on (SoundIniEdit).
bool ReadSoundINIfile(AppState& state, FormView& soundOptions, const std::string& file);

/// Removes from lstSoundINI the first line whose upper-case form contains "[" & the section in
/// upper case & "]", and the line above it when that one holds neither "[" nor "=" (the blank
/// separator line). Nothing happens when no line matches.
void RemoveSectionHeader(FormView& soundOptions, const std::string& section);

/// Writes every line of lstSoundINI, each followed by CR LF, over the file (the copy of the Sound
/// INI file an edit is working on), through a temporary file and a rename: a failure leaves the
/// old file whole. Throws RuntimeError.
void WriteListingBack(const FormView& soundOptions, const std::string& file);

}  // namespace vpm
