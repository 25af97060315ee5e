// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Restore BackUp Folder dialog (frmRestoreBackUp): the list of backups, the grid of the
// chosen backup's files, and the main window's button that opens it.
#include <string>

#include "app/AppState.h"
#include "app/FormView.h"
#include "app/Host.h"

namespace vpm {

/// Form load of frmRestoreBackUp: columns 0 and 1 of MSFlexGrid1 each get (grid width - 101) / 2
/// twips, rounded to an integer.
void LoadRestoreBackUp(FormView& restore);

/// Fills lstBackUpList with ProjectName & "_bak" & k & "  -  Date Last Modified: " & the date of
/// the backup folder k, for k = 1 to BackUpCount, selecting each item as it is added (so the grid
/// follows and the newest backup ends selected). With no backups the list and File1 stay empty
/// and the grid holds its header only. A failure shows "Unexpected error in GetBackUpInfo "
/// LF LF number - description (OK, no icon, the default title).
void GetBackUpInfo(const AppState& state, FormView& restore);

/// Lists the files of `folder` in File1 and fills MSFlexGrid1: 2 rows, or the number of files + 1
/// when there are more than one; row 0 "File Name" / "Modified", then one row per file with its
/// name and last-modified date. A failure shows "Unexpected error in UpdateBackUpFileInfo " LF LF
/// number - description.
void UpdateBackUpFileInfo(FormView& restore, const std::string& folder);

/// The main window's btnRestoreBackUp: GetNumberOfBackUps, GetBackUpInfo, the dialog shown modally.
void RestoreBackUpClicked(AppState& state, Host& host);

/// frmRestoreBackUp's events: lstBackUpList's click shows the selected backup's files; OKButton
/// restores the selected backup after the question (nothing when no backup is listed);
/// CancelButton hides the dialog.
void RestoreBackUpEvent(AppState& state, Host& host, const std::string& control);

/// A double-click on lstBackUpList: as OKButton.
void RestoreBackUpDblClick(AppState& state, Host& host, const std::string& control);

}  // namespace vpm
