// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileStamp.h"

#include "platform/FileWatch.h"

namespace vpm::platform {

std::optional<FileStamp> StampFile(const std::string& winPath) {
  const WatchedFile f = CheckFile(winPath);
  if (!f.exists) return std::nullopt;
  return FileStamp{f.size, f.version};
}

}  // namespace vpm::platform
