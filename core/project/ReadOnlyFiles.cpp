#include "project/ReadOnlyFiles.h"

#include "runtime/Messages.h"
#include "platform/FileSystem.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

bool CountsAsReadOnly(int attributes) {
  return attributes == platform::kAttrReadOnly || attributes == kAttrReadOnlyArchive;
}

std::string ReadOnlyBoxFile(const AppState& s, const std::string& box) {
  if (box == "chkPRJfileReadOnly") return s.PRJfileFull;
  if (box == "chkINIfileReadOnly") return s.INIfileFull;
  if (box == "chkSCNfileReadOnly") return s.SCNfileFull;
  if (box == "chkTDFfileReadOnly") return s.TDFfileFull;
  if (box == "chkTRNfileReadOnly") return s.TRNfileFull;
  return "";
}

void ShowReadOnlyBox(FormView& main, const std::string& box, const std::string& file) {
  main.SetEnabled(box, true);
  main.SetValue(box, CountsAsReadOnly(platform::GetAttr(file)) ? 1 : 0);
}

bool ReadOnlyBoxClicked(const AppState& s, FormView& main, const std::string& box) {
  if (box != "chkPRJfileReadOnly" && box != "chkINIfileReadOnly" && box != "chkSCNfileReadOnly" &&
      box != "chkTDFfileReadOnly" && box != "chkTRNfileReadOnly")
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
