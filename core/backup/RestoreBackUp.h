// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copying a backup's files back into the project folder.
#include "app/AppState.h"
#include "backup/BackUpProject.h"

namespace vpm {

/// Copies every file of the backup folder BackUpBaseName & `k` into ProjectFolder, replacing
/// files of the same name (each file is replaced whole or not at all); files the backup does not
/// hold are left alone. Pending INI writes reach the disk first. `progress` is called before each
/// file and once at the end. Returns true when every file was copied. A failure (a read-only or
/// locked file, a full disk, a backup folder without files) shows one message (OK, no icon, the
/// default title): "Unexpected error in RestoreBackUp " LF LF number - description, followed by
/// the file the restore stopped at; the files before it are restored, it and those after it are
/// as they were.
bool RestoreBackUp(const AppState& state, int k, const CopyProgress& progress = {});

}  // namespace vpm
