// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/BackUpCount.h"

#include "backup/BackUpHealing.h"
#include "controls/Main.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

void GetNumberOfBackUps(AppState& s, FormView& main) {
  try {
    // A backup cut short is mended first; when that fails, the backups are counted as they lie.
    HealBackUps(s);
  } catch (...) {
  }
  try {
    s.BackUpCount = 0;
    s.NextBackUp = 0;
    for (int k = 1; k <= kMaxBackUps; ++k) {
      if (!platform::FolderExists(s.BackUpBaseName + CStr(k))) break;
      ++s.BackUpCount;
    }
    s.NextBackUp = s.BackUpCount < kMaxBackUps ? s.BackUpCount + 1 : kMaxBackUps;
    main.SetEnabled(ctl::Main::lblNumberOfBackUps, true);
    main.SetEnabled(ctl::Main::lblBackUpTotal, true);
    main.SetCaption(ctl::Main::lblBackUpTotal, CStr(s.BackUpCount));
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("GetNumberOfBackUps", CurrentError()));
  }
}

}  // namespace vpm
