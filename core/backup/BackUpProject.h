// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making one backup of a project: a flat copy of the files of the project folder into the next of
// the folders <Project>_Bak1 to _Bak3 (the oldest dropped when three exist).
#include <functional>
#include <string>

#include "app/AppState.h"

namespace vpm {

/// Reports the progress of a long copy: files done so far, files in all, and the name of the file
/// about to be copied ("" once all are done).
using CopyProgress = std::function<void(int done, int total, const std::string& name)>;

/// Folder the new backup is copied into before it takes its number, and the folder the oldest
/// backup is moved to while the others move down; both lie beside the backups.
std::string BackUpWorkFolder(const AppState& state);
std::string BackUpDroppedFolder(const AppState& state);

/// Copies every file that stands directly in ProjectFolder (hidden ones too, no folders) into a
/// new folder beside the backups, and only when every file is copied gives it its number:
/// BackUpBaseName & NextBackUp while fewer than three backups exist; with three, the oldest is
/// dropped, _Bak2 becomes _Bak1, _Bak3 becomes _Bak2 and the new copy becomes _Bak3. Pending INI
/// writes reach the disk first. `progress` is called before each file and once at the end.
/// Returns true when the backup was made. A failure shows one message (OK, no icon, the default
/// title): "Unexpected error in BackUpProject " LF LF number - description, followed by the file
/// the copy stopped at and what became of the backups; a failure before the new backup has its
/// number leaves the earlier backups as they were.
bool BackUpProject(const AppState& state, const CopyProgress& progress = {});

}  // namespace vpm
