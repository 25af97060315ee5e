// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/RestoreBackUp.h"

#include <algorithm>

#include "app/FormView.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "platform/FolderBatch.h"
#include "platform/FolderLock.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

bool RestoreBackUp(const AppState& s, int k, const CopyProgress& progress) {
  const std::string folder = s.BackUpBaseName + CStr(k);
  std::string stoppedAt;
  try {
    FlushIniWrites();
    std::vector<std::string> names = platform::ListFolderFiles(folder);
    // A lock file an earlier version copied into the backup is never put over the folder's own.
    std::erase(names, std::string(platform::kFolderLockName));
    std::sort(names.begin(), names.end(), ListSortsBefore);
    if (names.empty()) throw RuntimeError(kErrFileNotFound);  // nothing to copy, as the wildcard copy reports
    const int total = static_cast<int>(names.size());
    for (int i = 0; i < total; ++i) {
      const std::string& name = names[static_cast<size_t>(i)];
      if (progress) progress(i, total, name);
      stoppedAt = name;
      platform::CopyFile(platform::JoinWinPath(folder, name), platform::JoinWinPath(s.ProjectFolder, name), true);
    }
    if (progress) progress(total, total, "");
    return true;
  } catch (...) {
    std::string text = UnexpectedErrorBlock("RestoreBackUp", CurrentError());
    if (!stoppedAt.empty())
      text += "\n\nThe restore stopped at " + stoppedAt +
              ": the files before it were restored, it and the files after it were left as they were.";
    MsgBox(text);
    return false;
  }
}

}  // namespace vpm
