// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/BackUpHealing.h"

#include "backup/BackUpCount.h"
#include "backup/BackUpProject.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"

namespace vpm {

void HealBackUps(const AppState& s) {
  const std::string dropped = BackUpDroppedFolder(s);
  const std::string work = BackUpWorkFolder(s);
  auto backUp = [&](int k) { return s.BackUpBaseName + CStr(k); };
  if (platform::FolderExists(dropped)) {
    // The rotation moves _Bak1 to the dropped folder, then _Bak2 to _Bak1, _Bak3 to _Bak2 and the
    // new copy to _Bak3: the one missing backup tells how far it went. Undoing a move at a time
    // leaves the folders as the rotation had left them one move earlier.
    int missing = 0, count = 0;
    for (int k = 1; k <= kMaxBackUps; ++k) {
      if (platform::FolderExists(backUp(k)))
        ++count;
      else if (missing == 0)
        missing = k;
    }
    if (count == kMaxBackUps) {
      platform::DeleteFolder(dropped);
    } else if (count == kMaxBackUps - 1) {
      for (int k = missing - 1; k >= 1; --k) platform::RenameFile(backUp(k), backUp(k + 1));
      platform::RenameFile(dropped, backUp(1));
    } else {
      return;  // not a state a rotation leaves: nothing is touched
    }
  }
  if (platform::FolderExists(work)) platform::DeleteFolder(work);
}

}  // namespace vpm
