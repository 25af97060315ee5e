// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/FileReplacement.h"

#include <utility>

#include "checker/ChangeLog.h"
#include "controls/Main.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "processing/StepReport.h"
#include "processing/TempFiles.h"
#include "project/ReadOnlyFiles.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

// Puts `temp` in place of `file` and gives it the attributes of its box. The copy goes to a
// temporary file beside `file` and is renamed over it: never delete first and copy after, which
// would lose the project file when the copy fails.
void Replace(AppState& s, const std::string& temp, const std::string& file, int box, const char* label) {
  if (!platform::FileExists(temp)) return;
  FlushPendingWritesFor(temp);
  FlushPendingWritesFor(file);
  if (platform::FileExists(file)) platform::SetAttr(file, kAttrArchiveOnly);
  platform::CopyFile(temp, file, true);
  LogLine(s, std::string(label) + "Replaced");
  RestoreAttributes(file, box);
  LogLine(s, std::string(label) + "Attributes restored");
}

}  // namespace

void ReplaceSCNandINIfiles(AppState& s, FormView& main) {
  try {
    OpenLogSection(s, "Replacing existing project files with processed ones...");
    Replace(s, s.TempINIfull, s.INIfileFull, main.Value(ctl::Main::chkINIfileReadOnly), "INI file ------------> ");
    Replace(s, s.TempSCNfull, s.SCNfileFull, main.Value(ctl::Main::chkSCNfileReadOnly), "SCN file ------------> ");
    if (s.GenerateLogFile) {
      s.StatusMessage = "Complete.";
      CloseLogFile(s);
    }
  } catch (...) {
    FailStep(s, UnexpectedErrorBlock("ReplaceSCNandINIfiles", CurrentError()));
    // A file whose read-only attribute was cleared for the replacement gets it back, replaced or not.
    for (const auto& [file, box] : {std::pair{&s.INIfileFull, ctl::Main::chkINIfileReadOnly},
                                    std::pair{&s.SCNfileFull, ctl::Main::chkSCNfileReadOnly}}) {
      try {
        if (platform::FileExists(*file)) RestoreAttributes(*file, main.Value(box));
      } catch (...) {
      }
    }
    try {
      CloseLogSection(s);
    } catch (...) {
    }
  }
}

}  // namespace vpm
