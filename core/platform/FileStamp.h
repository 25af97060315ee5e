#pragma once
// A file's length and content identity from a single look-up, for callers that need both on
// every call (the INI engine checks on every read whether its cached copy is still current).
#include <cstdint>
#include <optional>
#include <string>

namespace vpm::platform {

struct FileStamp {
  int64_t size = 0;
  /// Changes whenever size, device, inode or the nanosecond modification time changes.
  std::string identity;
};

/// The stamp of a regular file; nullopt when it is missing or not a regular file.
std::optional<FileStamp> StampFile(const std::string& winPath);

}  // namespace vpm::platform
