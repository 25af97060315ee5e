// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small demo installation, so the program can be tried without the game: a game folder, an
// editor folder whose UserModels holds a few SLT models with textures, and a sample track project.
// It is made only when no real installation is registered, and registered in our own registry
// files; a real installation always wins and is never touched.
#include <string>

namespace vpm {

struct DemoResult {
  bool created = false;      ///< the demo was made (or re-made) now
  bool realInstall = false;  ///< a game and editor are registered already: nothing done
  std::string rootWin;       ///< the demo's folder (Windows path)
  std::string trackPrjWin;   ///< the sample project's PRJ file (Windows path)
  std::string error;         ///< why the demo could not be made ("" on success)
};

/// Native folder the demo lives in: $XDG_DATA_HOME (default ~/.local/share) /
/// "Velloran Project Manager/Demo".
std::string DemoFolderNative();

/// Makes the demo installation when neither our registry files nor the Wine prefix name the game
/// and the editor; registers it (HKLM paths in our machine file, DefaultDir = the sample track's
/// folder when none is set). Files of an existing demo are left as they are, the sample track
/// included, so the user's changes to it survive. The Wine prefix is the window's, decided the
/// same way without asking (`winePrefix` as --prefix, $WINEPREFIX, the last choice, the search);
/// several prefixes holding the game count as a real installation.
DemoResult EnsureDemoInstallation(const std::string& winePrefix = "");

/// What vpm-demo tells the user: where the demo is and the sample track's PRJ file as a native
/// path, the way the user types or pastes it into a file dialog (lines ending in "\n"); a note
/// when a real installation is registered; "" after an error.
std::string DemoSummary(const DemoResult& result);

/// Writes the sample track project into a folder (Windows path) named after the project.
/// Used by the demo and by tests that need a complete, valid project.
void WriteSampleTrack(const std::string& folderWin, const std::string& projectName);

/// Writes the editor's UserModels sample content (SLT models and their TGA textures).
void WriteSampleUserModels(const std::string& userModelsWin);

/// A PRJ file of the editor's binary layout with plausible values (3200 bytes).
std::string SamplePRJBytes(const std::string& projectName);

/// An uncompressed 24-bit TGA image of the given size filled with a gradient of the colour.
std::string SampleTGABytes(int width, int height, unsigned char r, unsigned char g, unsigned char b);

}  // namespace vpm
