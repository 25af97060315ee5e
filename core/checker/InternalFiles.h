// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files the game supplies itself (sounds, models and sky cubes): a project may name them in
// its INI file without having them on disk.
#include <string>
#include <vector>

namespace vpm {

/// Fills the internal file list with the game's 126 file names (91 WAV, 21 SLT, 14 CUB, in
/// their fixed order), replacing what it held. Called once at start-up. A failure shows "Error
/// while getting Internal files. <description> (<number>)"; the names added so far stay.
void LoadInternalFiles();

/// The internal file list as loaded (empty before LoadInternalFiles).
const std::vector<std::string>& InternalFiles();

/// True when the file name of `path` (name and extension, no folder) is on the internal file
/// list, without regard to case. A failure shows "Error checking internal file <entry>" and
/// gives false.
bool IsInternalFile(const std::string& path);

}  // namespace vpm
