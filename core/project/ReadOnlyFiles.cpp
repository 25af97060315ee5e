// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ReadOnlyFiles.h"

#include "controls/Main.h"
#include "platform/FileSystem.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

bool CountsAsReadOnly(int attributes) {
  return attributes == platform::kAttrReadOnly || attributes == kAttrReadOnlyArchive;
}

std::string ReadOnlyBoxFile(const AppState& s, const std::string& box) {
  if (box == ctl::Main::chkPRJfileReadOnly) return s.PRJfileFull;
  if (box == ctl::Main::chkINIfileReadOnly) return s.INIfileFull;
  if (box == ctl::Main::chkSCNfileReadOnly) return s.SCNfileFull;
  if (box == ctl::Main::chkTDFfileReadOnly) return s.TDFfileFull;
  if (box == ctl::Main::chkTRNfileReadOnly) return s.TRNfileFull;
  return "";
}

void ShowReadOnlyBox(FormView& main, const std::string& box, const std::string& file) {
  main.SetEnabled(box, true);
  main.SetValue(box, CountsAsReadOnly(platform::GetAttr(file)) ? 1 : 0);
}

bool ReadOnlyBoxClicked(const AppState& s, FormView& main, const std::string& box) {
  if (box != ctl::Main::chkPRJfileReadOnly && box != ctl::Main::chkINIfileReadOnly &&
      box != ctl::Main::chkSCNfileReadOnly && box != ctl::Main::chkTDFfileReadOnly &&
      box != ctl::Main::chkTRNfileReadOnly)
    return false;
  if (!s.MainWindowReady || !main.Enabled(box)) return true;
  const std::string file = ReadOnlyBoxFile(s, box);
  const int wanted = main.Value(box) == 1 ? kAttrReadOnlyArchive : kAttrArchiveOnly;
  try {
    // Setting what the file already has would change nothing: leave the file alone then.
    if (platform::GetAttr(file) != wanted) platform::SetAttr(file, wanted);
  } catch (...) {
    MsgBox(UnexpectedErrorText(box + "_Click", CurrentError()));
  }
  return true;
}

}  // namespace vpm
