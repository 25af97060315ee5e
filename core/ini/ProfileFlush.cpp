// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/ProfileFlush.h"

#include "ini/IniStore.h"
#include "platform/Profile.h"

namespace vpm {

void FlushProfileCache(const std::string& file) {
  FlushPendingWritesFor(file);
  platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
}

}  // namespace vpm
