// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's length and version from a single check, for callers that need both on every call (the
// INI engine checks on every read whether its cached copy is still current). Built on the watched
// files of FileWatch.h: a watched file with no change reported costs no look-up of its path.
#include <cstdint>
#include <optional>
#include <string>

namespace vpm::platform {

struct FileStamp {
  int64_t size = 0;
  /// Changes whenever the file may have changed (see WatchedFile::version).
  uint64_t version = 0;
};

/// The stamp of a regular file; nullopt when it is missing or not a regular file.
std::optional<FileStamp> StampFile(const std::string& winPath);

}  // namespace vpm::platform
