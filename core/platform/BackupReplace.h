// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file by a finished temporary file while keeping its previous version beside it.
#include <string>

namespace vpm::platform {

/// Puts tempWin in place of targetWin with one rename, after making backupWin hold the target's
/// previous content (an older backup is deleted first). When the target does not exist yet no
/// backup is made. Throws vpm::RuntimeError; on any failure the target stays as it was.
void ReplaceKeepingBackup(const std::string& tempWin, const std::string& targetWin, const std::string& backupWin);

}  // namespace vpm::platform
