// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where Wine put the game. A Wine prefix is a folder with a `system.reg` and a `drive_c`; the
// game may be in any of the user's prefixes, made by hand or by a front end (Lutris, Bottles,
// PlayOnLinux, Steam's Proton, winetricks). This module tells a prefix from another folder, reads
// the game's and the editor's folders from a prefix's registry, searches the user's home for the
// prefixes that hold the game, keeps the prefix in use (the drive map, the machine registry and
// every program started follow it) and remembers the user's choice in our own settings.
#include <string>
#include <vector>

namespace vpm::platform {

/// The machine registry keys of the game and of the track editor; each names its folder in the
/// value "HardDriveRootPath".
inline constexpr const char* kGameRegistryKey = "Software\\Microsoft\\Microsoft Games\\Motocross Madness 2";
inline constexpr const char* kEditorRegistryKey =
    "Software\\Microsoft\\Microsoft Games\\Motocross Madness 2 TrackEditor\\1.0";

/// A prefix as the search and the chooser see it.
struct WinePrefixInfo {
  std::string path;          ///< native, absolute (links inside the home resolved)
  std::string gameFolder;    ///< the game's HardDriveRootPath in this prefix ("" when not named)
  std::string editorFolder;  ///< the track editor's HardDriveRootPath ("" when not named)
  std::string frontEnd;      ///< "Wine", "Lutris", "Bottles", "PlayOnLinux", "Steam (Proton)", ...; "" unknown
  std::string wineCommand;   ///< the front end's own Wine for this prefix (a native path); "" = `wine`
};

/// True when the folder has a `system.reg` file and a `drive_c` folder.
bool IsWinePrefix(const std::string& native);

/// Reads the game's and the editor's folders from the prefix's system.reg (the plain keys, and
/// in a 64-bit prefix the Wow6432Node keys first). Only the lines that matter are parsed: Wine
/// writes keys in sorted order, so the reading ends once it has passed the editor's key. A
/// missing or damaged system.reg names nothing. path is `native` as given; no front end is set.
WinePrefixInfo ReadWinePrefix(const std::string& native);

/// What a search of the home found.
struct WinePrefixSearch {
  std::vector<std::string> lookedIn;  ///< the places looked in, as the user reads them ("~/Games/*")
  std::vector<WinePrefixInfo> found;  ///< prefixes naming the game, in the order of lookedIn
};

/// Searches the home (native, absolute) for prefixes whose registry names the game: ~/.wine,
/// ~/Games/*, the front ends' data folders, Bottles (also its Flatpak copy), PlayOnLinux and the
/// Steam libraries' compatibility data. A link that leads out of the home is not followed (Steam
/// library folders the user added to Steam are searched where Steam's own list puts them). A
/// prefix reached twice (through a link inside the home) is listed once.
WinePrefixSearch SearchWinePrefixes(const std::string& home);

/// The user's home as the search takes it ($HOME, else the password database).
std::string UserHome();

/// Puts a prefix in use: the drive map is read from it, the machine registry falls back on its
/// system.reg, and every program started gets WINEPREFIX=<it>; Windows programs are started with
/// `wineCommand` ("" = `wine` from PATH).
void UseWinePrefix(const std::string& native, const std::string& wineCommand);
/// True once UseWinePrefix has been called in this process.
bool WinePrefixChosen();
/// Keeps the prefix $WINEPREFIX names (or ~/.wine) and starts its Windows programs with
/// `wineCommand` ("" = `wine`): the prefix itself is not put in use, the environment says it.
void UseWineCommand(const std::string& wineCommand);
/// Forgets the prefix and the command put in use ($WINEPREFIX or ~/.wine again; tests).
void StopUsingWinePrefix();
/// The Wine command given with the prefix in use ("" = `wine`).
std::string WineCommandInUse();
/// The program that runs Windows programs: the command of the prefix in use (an absolute path
/// to an executable file, or a name looked up on PATH), else `wine` on PATH; "" when none is
/// installed.
std::string WineProgram();
/// The environment every started program gets: ours, with WINEPREFIX set to the prefix in use
/// when one was put in use ("NAME=value" entries).
std::vector<std::string> ChildEnvironment();

/// Where the prefix to use came from, decided without asking anyone.
enum class PrefixSource {
  Option,       ///< --prefix DIR
  Environment,  ///< $WINEPREFIX
  Saved,        ///< the user's choice of last time (still a prefix)
  Search,       ///< the search found it, or found several (prefix "": the user must choose)
  None,         ///< the search found none
};

struct PrefixResolution {
  PrefixSource source = PrefixSource::None;
  std::string prefix;       ///< native folder; "" when nothing was decided
  std::string wineCommand;  ///< the Wine kept for it ("" = `wine`)
  WinePrefixSearch search;  ///< what the search found, when it ran
  std::string problem;      ///< the folder given with --prefix is not a prefix (a message for the user)
};

/// Decides the prefix in this order: `option` (--prefix; refused with `problem` when it is not a
/// prefix), $WINEPREFIX, the choice saved last time, then a search of the home: one prefix
/// holding the game is taken; with several the caller asks the user.
PrefixResolution ResolveWinePrefix(const std::string& option);

/// The message for a folder that is not a Wine prefix.
std::string NotAPrefixMessage(const std::string& native);

/// The prefix the user chose last time ("" when none), and the Wine command kept for a prefix
/// ("" = `wine`). Kept in our settings file (HKCU\Software\Velloran Project Manager\Wine), never
/// in the game's registry.
std::string SavedWinePrefix();
std::string SavedWineCommand(const std::string& prefix);
/// Remembers the choice and the Wine command for that prefix ("" = `wine`; it replaces a command
/// kept before). Returns the registry status (0 on success).
long SaveWinePrefix(const std::string& prefix, const std::string& wineCommand);

}  // namespace vpm::platform
