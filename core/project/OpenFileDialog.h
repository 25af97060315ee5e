// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own small open-file dialog (frmOpenFile): picks a file of one extension inside
// one folder. The sky-cube Browse button and the sound editors use it.
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// Shows frmOpenFile modally over the folder's files matching "*." & ext and returns the text of
/// its file-name box when it closes: the chosen or typed name without folder, or "" when nothing
/// was chosen. (Cancel does not clear a name chosen before it.)
std::string OpenFileDialog(Host& host, const std::string& folder, const std::string& ext);

/// The events of frmOpenFile: FileList click (the name goes to the file-name box), btnOpen
/// (accepts a name found in the list, else "File not found!"), CancelButton (hides).
void OpenFileDialogEvent(const AppState& state, Host& host, const std::string& control);

/// A double-click in frmOpenFile's FileList: takes the name and closes the dialog.
void OpenFileDialogDblClick(Host& host, const std::string& control);

/// The main window's btnBrowseCubeFile: a CUB file of the project folder becomes the sky cube's
/// text in txtCubeFile and comboCubeFile (chkAddCubeFile is left as it is).
void BrowseCubeFile(const AppState& state, Host& host);

}  // namespace vpm
