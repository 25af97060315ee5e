#include "project/OpenFileDialog.h"

#include "app/Messages.h"
#include "ini/FString.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {

std::string OpenFileDialog(Host& host, const std::string& folder, const std::string& ext) {
  FormView& d = host.Form(forms::kOpenFile);
  d.SetCaption(forms::kOpenFile, "Open " + ext + " File");
  // The folder's own name (a name with a dot loses the text from its last dot on).
  d.SetText("txtFolderName", GetFileNameNoExt(folder));
  d.ClearList("FileList");
  try {
    for (const std::string& name : platform::ListFiles(folder + "\\*." + ext)) d.AddItem("FileList", name);
  } catch (const RuntimeError&) {
    // A folder that cannot be listed shows an empty list, as the file list box does.
  }
  d.SetText("txtFileName", "");
  const std::string type = ext + " File (*." + LCase(ext) + ")";
  d.ClearList("comboFileType");
  d.SetText("comboFileType", type);
  d.AddItem("comboFileType", type);
  host.ShowModal(forms::kOpenFile);
  return d.Text("txtFileName");
}

void OpenFileDialogEvent(const AppState& s, Host& host, const std::string& c) {
  FormView& d = host.Form(forms::kOpenFile);
  if (c == "FileList") {
    const int i = d.ListIndex("FileList");
    if (i >= 0) d.SetText("txtFileName", d.ListItem("FileList", i));
  } else if (c == "btnOpen") {
    const std::string typed = d.Text("txtFileName");
    if (typed.empty()) return;
    for (int i = 0; i < d.ListCount("FileList"); ++i) {
      if (EqualsNoCase(typed, d.ListItem("FileList", i))) {
        host.Hide(forms::kOpenFile);
        return;
      }
    }
    MsgBox("File not found!", MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
  } else if (c == "CancelButton") {
    host.Hide(forms::kOpenFile);
  }
}

void OpenFileDialogDblClick(Host& host, const std::string& c) {
  if (c != "FileList") return;
  FormView& d = host.Form(forms::kOpenFile);
  const int i = d.ListIndex("FileList");
  if (i >= 0) d.SetText("txtFileName", d.ListItem("FileList", i));
  host.Hide(forms::kOpenFile);
}

void BrowseCubeFile(const AppState& s, Host& host) {
  const std::string name = OpenFileDialog(host, s.ProjectFolder, "CUB");
  if (name.empty()) return;
  FormView& main = host.Form(forms::kMain);
  main.SetText("txtCubeFile", name);
  main.SetText("comboCubeFile", name);
}

}  // namespace vpm
