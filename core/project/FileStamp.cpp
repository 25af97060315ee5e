// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/FileStamp.h"

#include "ini/FString.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"

namespace vpm {

std::string ProjectFileStamp(const std::string& file) {
  return UCase(Substitute(platform::FileDateTime(file), " ", ""));
}

}  // namespace vpm
