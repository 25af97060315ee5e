#include "platform/AccessHook.h"

#include "platform/FileCheckScope.h"
#include "platform/IniWriteBehind.h"

namespace vpm::platform {

void BeforeAccess(const std::string& winPath) {
  if (!ApplyingIniWrites()) FlushIniWriteBehindFor(winPath);
}

void BeforeProgramStart() {
  ForgetScopedFileChecks();  // the program may change any file
  if (!ApplyingIniWrites() && IniWriteBehind().Dirty) FlushIniWriteBehind();
}

}  // namespace vpm::platform
