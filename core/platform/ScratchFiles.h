// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run's working files: every run writes them anew, and nothing relies on them after a crash
// (the outputs made from them are flushed to disk before they replace anything). Their whole
// writes and copies (WriteFileAtomic, CopyFile) are not flushed to disk, as with `sync` false.
#include <string>
#include <vector>

namespace vpm::platform {

/// Names the working files (Windows paths); each call replaces the list.
void SetScratchFiles(const std::vector<std::string>& winPaths);

/// Adds one working file (a Windows path) to those named last, until the next SetScratchFiles.
void AddScratchFile(const std::string& winPath);

/// Whether a whole write or copy to `winPath` asked to be flushed (`sync`) is flushed: false for
/// a working file.
bool FlushesToDisk(const std::string& winPath, bool sync);

}  // namespace vpm::platform
