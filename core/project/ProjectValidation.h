// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks that a chosen PRJ file has the INI and SCN files a project needs, and shows the
// project's facts (file sets, static models, SLT models, scene name, event type) in the main
// window's "Source Project Info" frame.
#include <string>
#include <string_view>

#include "app/AppState.h"
#include "app/FormView.h"

namespace vpm {

/// The refusal of a project whose path holds characters the game cannot use: kNamesOutsideCodePage,
/// " (" the characters as U+XXXX joined by ", " "):", LF LF, the path with each of them as "?", LF
/// LF, kNamesOutsideCodePageHelp.
inline constexpr const char* kNamesOutsideCodePage =
    "The path of this project holds characters that the game and the track editor cannot use";
inline constexpr const char* kNamesOutsideCodePageHelp =
    "Please move or rename the project's folder so that its path holds only letters, digits and signs of "
    "Western European languages, then open it again.";

/// More SLT models than this draws the bundling warning.
inline constexpr int kMaxSafeSLTmodels = 200;

/// Validates the project of the PRJ file `prjPath` in `state.ProjectFolder`: sets the project's
/// names, paths, stamps, NumberOfStaticModels, SLTcount and EventType and fills the facts of the
/// main window. Returns false after the refusal's critical message (a path holding characters
/// outside the Windows code page, before anything is read; INI or SCN file missing,
/// TotalFileSets, NumberOfStaticModels or a model's SLT missing, a scene from the editor's first
/// release, an unknown event type) or after an unexpected error's message. The RootPath and
/// 200-model warnings do not refuse.
bool ValidateProjectFiles(AppState& state, FormView& main, const std::string& prjPath);

/// What the first line of an SCN file holding "SCENENAME=" (any letter case) looks like.
enum class SceneNameLine {
  Missing,   ///< no such line: the check passes, no scene name is shown
  Quoted,    ///< it holds a double quote: saved by the updated editor
  Unquoted,  ///< no double quote: saved by the editor's first release
};

/// The editor's release check: finds the first line of the SCN file whose upper case holds
/// "SCENENAME=" (lines end at CR, LF or CR LF) and tells whether it holds a double quote.
/// Throws RuntimeError when the file cannot be read.
SceneNameLine FindSceneNameLine(const std::string& scnFile);
/// The same for a text in memory.
SceneNameLine SceneNameLineOf(std::string_view text);

}  // namespace vpm
