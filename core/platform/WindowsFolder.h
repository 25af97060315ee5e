// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows folder, where profile files named without a folder (makecmp.ini) live.
#include <string>

namespace vpm::platform {

/// The Windows folder as a Windows path: the Wine prefix's drive_c\windows when the prefix has a
/// drive_c, else a "windows" folder in our configuration folder (created when missing).
std::string WindowsFolder();

}  // namespace vpm::platform
