// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Path splitters used to name the rewrite files beside a file: drive, folder and base name.
#include <string>

namespace vpm {

/// The drive with its colon ("C:\Tracks\a.scn" -> "C:"), or "" when the path has no ":".
std::string ParseDrive(const std::string& path);

/// The folder without drive and without a trailing "\" ("C:\Tracks\Dune\a.scn" -> "\Tracks\Dune");
/// "" when the path (after the drive) holds no "\".
std::string ParseDirectory(const std::string& path);

/// The file name up to its first "." ("C:\a.b\track.old.prj" -> "track").
std::string ParseBaseName(const std::string& path);

}  // namespace vpm
