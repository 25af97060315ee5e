// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/OpenFileDialog.h"

#include "controls/Main.h"
#include "controls/OpenFile.h"
#include "ini/FString.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

// The folder the dialog shows while it is open (it is modal: one at a time).
std::string& DialogFolder() {
  static std::string folder;
  return folder;
}

// The list's entry a typed full path (Windows or native) names: the path must lead to a file
// of the dialog's folder that the list shows. -1 for anything else.
int ListEntryOfTypedPath(FormView& d, const std::string& typed) {
  const auto win = platform::TypedPathToWindows(typed);
  if (!win || DialogFolder().empty()) return -1;
  const size_t slash = win->rfind('\\');
  const auto typedFolder = platform::ToNative(win->substr(0, slash == 2 ? 3 : slash));
  const auto dialogFolder = platform::ToNative(platform::AbsoluteWinPath(DialogFolder()).value_or(""));
  if (!typedFolder || !dialogFolder || *typedFolder != *dialogFolder) return -1;
  const std::string name = GetFileName(*win);
  for (int i = 0; i < d.ListCount(ctl::OpenFile::FileList); ++i)
    if (EqualsNoCase(name, d.ListItem(ctl::OpenFile::FileList, i))) return i;
  return -1;
}

}  // namespace

std::string OpenFileDialog(Host& host, const std::string& folder, const std::string& ext) {
  FormView& d = host.Form(forms::kOpenFile);
  d.SetCaption(forms::kOpenFile, "Open " + ext + " File");
  // The folder's own name (a name with a dot loses the text from its last dot on).
  d.SetText(ctl::OpenFile::txtFolderName, GetFileNameNoExt(folder));
  d.ClearList(ctl::OpenFile::FileList);
  try {
    for (const std::string& name : platform::ListFiles(folder + "\\*." + ext)) d.AddItem(ctl::OpenFile::FileList, name);
  } catch (const RuntimeError&) {
    // A folder that cannot be listed shows an empty list, as the file list box does.
  }
  d.SetText(ctl::OpenFile::txtFileName, "");
  const std::string type = ext + " File (*." + LCase(ext) + ")";
  d.ClearList(ctl::OpenFile::comboFileType);
  d.SetText(ctl::OpenFile::comboFileType, type);
  d.AddItem(ctl::OpenFile::comboFileType, type);
  DialogFolder() = folder;
  host.ShowModal(forms::kOpenFile);
  DialogFolder().clear();
  return d.Text(ctl::OpenFile::txtFileName);
}

void OpenFileDialogEvent(const AppState& s, Host& host, const std::string& c) {
  FormView& d = host.Form(forms::kOpenFile);
  if (c == ctl::OpenFile::FileList) {
    const int i = d.ListIndex(ctl::OpenFile::FileList);
    if (i >= 0) d.SetText(ctl::OpenFile::txtFileName, d.ListItem(ctl::OpenFile::FileList, i));
  } else if (c == ctl::OpenFile::btnOpen) {
    const std::string typed = d.Text(ctl::OpenFile::txtFileName);
    if (typed.empty()) return;
    for (int i = 0; i < d.ListCount(ctl::OpenFile::FileList); ++i) {
      if (EqualsNoCase(typed, d.ListItem(ctl::OpenFile::FileList, i))) {
        host.Hide(forms::kOpenFile);
        return;
      }
    }
    // A full path to one of the listed files, as Windows or as the desktop writes it: the
    // dialog answers with the file's name, as if it had been chosen from the list.
    if (const int i = ListEntryOfTypedPath(d, typed); i >= 0) {
      d.SetText(ctl::OpenFile::txtFileName, d.ListItem(ctl::OpenFile::FileList, i));
      host.Hide(forms::kOpenFile);
      return;
    }
    MsgBox("File not found!", MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
  } else if (c == ctl::OpenFile::CancelButton) {
    host.Hide(forms::kOpenFile);
  }
}

void OpenFileDialogDblClick(Host& host, const std::string& c) {
  if (c != ctl::OpenFile::FileList) return;
  FormView& d = host.Form(forms::kOpenFile);
  const int i = d.ListIndex(ctl::OpenFile::FileList);
  if (i >= 0) d.SetText(ctl::OpenFile::txtFileName, d.ListItem(ctl::OpenFile::FileList, i));
  host.Hide(forms::kOpenFile);
}

void BrowseCubeFile(const AppState& s, Host& host) {
  const std::string name = OpenFileDialog(host, s.ProjectFolder, "CUB");
  if (name.empty()) return;
  FormView& main = host.Form(forms::kMain);
  main.SetText(ctl::Main::txtCubeFile, name);
  main.SetText(ctl::Main::comboCubeFile, name);
}

}  // namespace vpm
