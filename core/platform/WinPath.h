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

/// The Wine prefix in use: the one put in use by SetWinePrefix (WinePrefixes.h decides which),
/// else $WINEPREFIX, else ~/.wine (whether it exists or not).
std::string WinePrefix();
/// Puts a prefix in use (a native folder) and reads the drive table from it.
void SetWinePrefix(const std::string& native);
/// True once SetWinePrefix has been called (and not cleared).
bool WinePrefixSet();
/// Forgets the prefix put in use: $WINEPREFIX or ~/.wine again, the drive table read anew (tests).
void ClearWinePrefix();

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

/// The characters of a Windows path's names that the Windows code page cannot hold, each once in
/// the order they first appear. The names are taken as they are on disk (each found as ToNative
/// finds it): a native name with such characters keeps its UTF-8 bytes in the Windows path,
/// where the game and the editor would read other characters. `shown`, when given, gets the path
/// with each such character as "?". Empty (and `shown` the path as given) when there is none or
/// the path has no native form.
std::u32string PathCharactersOutsideCodePage(const std::string& winPath, std::string* shown = nullptr);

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

/// Whether `path` names `folder` itself or something below it once both are made absolute and
/// normalised (AbsoluteWinPath: "/" as "\", "." and ".." applied), compared without regard to
/// case. Only the names are compared, no link is looked at: for a path built from a value of a
/// file ("UserModels\" & TextureMap) that must stay in its folder. False when either is no path.
bool WinPathWithin(const std::string& folder, const std::string& path);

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

/// The program's name (App.EXEName) when its executable file is named otherwise: the window
/// program, started by the `vpm` command from a file of its own, is still "vpm" (its help page
/// vpm_Help.html, its message boxes' titles). The services' appLocation still comes first; ""
/// goes back to the file's own name.
void SetAppExeName(const std::string& name);

}  // namespace vpm::platform
