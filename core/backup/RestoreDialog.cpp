// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/RestoreDialog.h"

#include "app/MainWindowReset.h"
#include "app/ProjectRunLock.h"
#include "backup/BackUpCount.h"
#include "backup/RestoreBackUp.h"
#include "controls/RestoreBackUp.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

constexpr const char* kList = ctl::RestoreBackUp::lstBackUpList;
constexpr const char* kGrid = ctl::RestoreBackUp::MSFlexGrid1;
constexpr const char* kFiles = ctl::RestoreBackUp::File1;

// The grid with its header row and one empty row, as it stands before any file is listed.
void ResetGrid(FormView& restore) {
  restore.ClearGrid(kGrid);
  restore.SetGridRows(kGrid, 2);
  restore.SetGridText(kGrid, 0, 0, "File Name");
  restore.SetGridText(kGrid, 0, 1, "Modified");
}

// Steps 1 to 4 of OKButton and the double-click, for the selected backup.
void RestoreSelected(AppState& s, Host& host) {
  FormView& restore = host.Form(forms::kRestoreBackUp);
  const int index = restore.ListIndex(kList);
  if (index < 0) return;  // no backup listed
  const int k = index + 1;
  UpdateBackUpFileInfo(restore, s.BackUpBaseName + CStr(k));
  if (MsgBox(
          "Continue to restore project BAK" + CStr(k) + "?  All current files with the same name will be overwritten!!",
          MsgButtons::OKCancel, MsgIcon::None, s.MsgTitle) != MsgAnswer::OK)
    return;
  bool restored = false;
  {
    const RunLockScope lock(s);  // no run writes the folder while the backup is put back
    if (!lock.Held()) return;
    restore.SetBusy(true);
    restored = RestoreBackUp(s, k);
    restore.SetBusy(false);
  }
  host.Hide(forms::kRestoreBackUp);
  ResetMainWindow(s, host.Form(forms::kMain));
  // A restore that stopped midway has said so; it is not reported as complete.
  if (restored)
    MsgBox("Restore Complete!  Please reload your project or open another one.", MsgButtons::OK, MsgIcon::None,
           s.MsgTitle);
}

}  // namespace

void LoadRestoreBackUp(FormView& restore) {
  const int width = CInt((restore.GridWidthTwips(kGrid) - 101) / 2.0);
  restore.SetGridColWidth(kGrid, 0, width);
  restore.SetGridColWidth(kGrid, 1, width);
}

void GetBackUpInfo(const AppState& s, FormView& restore) {
  try {
    restore.ClearList(kList);
    restore.ClearList(kFiles);
    ResetGrid(restore);
    for (int k = 1; k <= s.BackUpCount; ++k) {
      const std::string folder = s.BackUpBaseName + CStr(k);
      restore.AddItem(kList,
                      s.ProjectName + "_bak" + CStr(k) + "  -  Date Last Modified: " + platform::FileDateTime(folder));
      restore.SetListIndex(kList, k - 1);
    }
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("GetBackUpInfo", CurrentError()));
  }
}

void UpdateBackUpFileInfo(FormView& restore, const std::string& folder) {
  try {
    restore.ClearList(kFiles);
    for (const std::string& name : platform::ListFiles(platform::JoinWinPath(folder, "*.*")))
      restore.AddItem(kFiles, name);
    const int count = restore.ListCount(kFiles);
    ResetGrid(restore);
    if (count > 1) restore.SetGridRows(kGrid, count + 1);
    for (int i = 0; i < count; ++i) {
      const std::string name = restore.ListItem(kFiles, i);
      restore.SetGridText(kGrid, i + 1, 0, name);
      restore.SetGridText(kGrid, i + 1, 1, platform::FileDateTime(folder + "\\" + name));
    }
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("UpdateBackUpFileInfo", CurrentError()));
  }
}

void RestoreBackUpClicked(AppState& s, Host& host) {
  GetNumberOfBackUps(s, host.Form(forms::kMain));
  GetBackUpInfo(s, host.Form(forms::kRestoreBackUp));
  host.ShowModal(forms::kRestoreBackUp);
}

void RestoreBackUpEvent(AppState& s, Host& host, const std::string& c) {
  FormView& restore = host.Form(forms::kRestoreBackUp);
  if (c == kList) {
    const int index = restore.ListIndex(kList);
    if (index >= 0) UpdateBackUpFileInfo(restore, s.BackUpBaseName + CStr(index + 1));
  } else if (c == ctl::RestoreBackUp::OKButton) {
    RestoreSelected(s, host);
  } else if (c == ctl::RestoreBackUp::CancelButton) {
    host.Hide(forms::kRestoreBackUp);
  }
}

void RestoreBackUpDblClick(AppState& s, Host& host, const std::string& c) {
  if (c == kList) RestoreSelected(s, host);
}

}  // namespace vpm
