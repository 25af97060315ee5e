#include "platform/AccessHook.h"

#include "platform/IniWriteBehind.h"

namespace vpm::platform {

void BeforeAccess(const std::string& winPath) {
  if (!ApplyingIniWrites()) FlushIniWriteBehindFor(winPath);
}

void BeforeProgramStart() {
  if (!ApplyingIniWrites() && IniWriteBehind().Dirty) FlushIniWriteBehind();
}

}  // namespace vpm::platform
