// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows paths inside, native files outside. Every path the program handles is a Windows path
// ("C:\Tracks\Dune\Dune.scn"); only this module turns one into a native path and back.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vpm::platform {

/// Drive letter (upper case) -> native folder that is that drive's root.
struct DriveTable {
  std::map<char, std::string> roots;

  /// Reads the drive links of a Wine prefix (`<prefix>/dosdevices/<letter>:`); a prefix without
  /// dosdevices gives an empty table. "Z:" maps to "/" unless the table says otherwise.
  static DriveTable FromWinePrefix(const std::string& prefix);
};

/// The Wine prefix: $WINEPREFIX, else ~/.wine (whether it exists or not).
std::string WinePrefix();

/// Installs the drive table used by every conversion (tests install their own).
void SetDriveTable(DriveTable table);
/// The drive table in use; read from WinePrefix() on first use.
const DriveTable& Drives();
/// Changes whenever SetDriveTable installs a table (caches of resolved paths compare it).
uint64_t DriveTableGeneration();

/// Windows path -> native path. Relative paths are taken against CurDir(). Each existing
/// component is looked up without regard to case (a unique case-insensitive match is used when
/// the exact spelling is missing); components that do not exist keep the caller's spelling.
/// Returns nullopt when the drive has no mapping or the path is not a drive path.
std::optional<std::string> ToNative(const std::string& winPath);

/// Native absolute path -> Windows path, by the longest drive root containing it.
/// Returns nullopt when no drive contains it.
std::optional<std::string> ToWindows(const std::string& nativePath);

/// The absolute, normalised form of a Windows path: "/" taken as "\", relative paths (also "\x"
/// and "C:x") taken against CurDir(), "." and ".." applied, doubled separators dropped, the drive
/// letter in upper case ("c:/a/./b/../c" -> "C:\a\c"). nullopt for "" and UNC paths.
std::optional<std::string> AbsoluteWinPath(const std::string& winPath);

/// A full path the user typed, as a Windows path: a drive path ("Z:\home\ann\x.cub",
/// "c:/tracks/x.cub") normalised by AbsoluteWinPath, or a native absolute path ("/home/ann/x.cub")
/// mapped back by the drive table. nullopt for anything else: a bare or relative name, a UNC
/// path, a native path outside every drive.
std::optional<std::string> TypedPathToWindows(const std::string& typed);

/// Joins a folder and a name with exactly one "\" between them.
std::string JoinWinPath(const std::string& folder, const std::string& name);

/// The current folder, kept as a Windows path (starts as the process's own, mapped back).
std::string CurDir();
/// Sets the current folder (a Windows path; relative paths are taken against the current one).
/// Only our own record changes, not the process's. Throws RuntimeError 76 when the folder does
/// not exist.
void ChDir(const std::string& winPath);

/// The program's own folder as a Windows path (App.Path), and its file name without extension
/// (App.EXEName): the services' appLocation when one is given (tests), else found once from
/// /proc/self/exe.
std::string AppPath();
std::string AppExeName();

}  // namespace vpm::platform
