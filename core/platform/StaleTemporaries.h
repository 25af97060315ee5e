// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary files our writes make beside the file they replace (hidden ".vpm-tmp-" and six
// letters or digits, see NativeTempFile and the folder batch copy; the file's own name and that
// ending for a file built by several writes, see the Sound INI generation) are renamed into place
// or removed when the write ends. A process killed in the middle leaves its temporary behind, a
// whole copy of a project file; the next run on that folder removes it.
#include <chrono>
#include <string>
#include <vector>

namespace vpm::platform {

/// Whether a file name is one of our temporaries: it ends in ".vpm-tmp-" and six letters or digits.
bool IsOurTemporaryName(const std::string& name);

/// Removes our temporaries directly inside the folder `winFolder` that were last written at least
/// `minAge` ago (a write in progress in another process keeps its file fresh). Only for a caller
/// that holds the folder's FolderLock, so no run of the program is writing there. Gives the names
/// removed; a file that cannot be removed stays (nothing is reported).
std::vector<std::string> RemoveStaleTemporaries(const std::string& winFolder, std::chrono::seconds minAge);

/// RemoveStaleTemporaries for a native folder (the program's settings folder, where the registry
/// files are replaced; there `minAge` alone keeps another process's write in progress).
std::vector<std::string> RemoveStaleNativeTemporaries(const std::string& folder, std::chrono::seconds minAge);

}  // namespace vpm::platform
