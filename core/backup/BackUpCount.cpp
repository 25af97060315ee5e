#include "backup/BackUpCount.h"

#include "runtime/Messages.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

void GetNumberOfBackUps(AppState& s, FormView& main) {
  try {
    s.BackUpCount = 0;
    s.NextBackUp = 0;
    for (int k = 1; k <= kMaxBackUps; ++k) {
      if (!platform::FolderExists(s.BackUpBaseName + CStr(k))) break;
      ++s.BackUpCount;
    }
    s.NextBackUp = s.BackUpCount < kMaxBackUps ? s.BackUpCount + 1 : kMaxBackUps;
    main.SetEnabled("lblNumberOfBackUps", true);
    main.SetEnabled("lblBackUpTotal", true);
    main.SetCaption("lblBackUpTotal", CStr(s.BackUpCount));
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("GetNumberOfBackUps", CurrentError()));
  }
}

}  // namespace vpm
