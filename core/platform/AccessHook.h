// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's collected changes reach the disk before anyone looks at the file: every platform
// operation that reads, measures, stamps, copies, renames, replaces or deletes a file first
// writes out the INI changes collected for it (platform/IniWriteBehind.h and the profile writes
// collected in platform/Profile.h), and a start of an outside program writes out every collected
// change, since the program may read any file.
#include <string>

namespace vpm::platform {

/// Called by the file operations before they touch a file. Does nothing while the collected
/// changes are being written out (the rewrite uses the file operations itself).
void BeforeAccess(const std::string& winPath);

/// Called before an outside program is started: every collected change reaches the disk.
void BeforeProgramStart();

}  // namespace vpm::platform
