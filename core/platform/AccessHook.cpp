// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AccessHook.h"

#include "platform/FileCheckScope.h"
#include "platform/IniWriteBehind.h"
#include "platform/Profile.h"

namespace vpm::platform {

void BeforeAccess(const std::string& winPath) {
  WriteOutProfileWritesFor(winPath);
  if (!ApplyingIniWrites()) FlushIniWriteBehindFor(winPath);
}

void BeforeProgramStart() {
  WriteOutAllProfileWrites();
  ForgetScopedFileChecks();  // the program may change any file
  if (!ApplyingIniWrites() && IniWriteBehind().Dirty) FlushIniWriteBehind();
}

}  // namespace vpm::platform
