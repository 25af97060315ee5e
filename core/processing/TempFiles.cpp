// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/TempFiles.h"

#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "project/ReadOnlyFiles.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

void DeleteTempFiles(const AppState& s) {
  try {
    for (const std::string* file : {&s.TempINIfull, &s.TempSCNfull, &s.TempTextFull, &s.TempModelSectionsFull,
                                    &s.TempSCNheaderFull, &s.TempSCNmodelsFull}) {
      if (file->empty()) continue;
      if (platform::FileExists(*file)) {
        // Changes still collected for the file reach it first, so none can bring it back afterwards.
        FlushPendingWritesFor(*file);
        platform::SetAttr(*file, kAttrArchiveOnly);
        platform::DeleteFile(*file);
      }
      // A temporary the INI store rewrote left its previous version beside it: it goes too.
      const std::string backup = RewriteBackupFile(*file);
      if (platform::FileExists(backup)) {
        platform::SetAttr(backup, kAttrArchiveOnly);
        platform::DeleteFile(backup);
      }
    }
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("DeleteTempFiles", CurrentError()));
  }
}

void DeleteTempObjects(const AppState& s) {
  try {
    if (!s.ObjectTGAfolder.empty() && platform::FolderExists(s.ObjectTGAfolder))
      platform::DeleteFolder(s.ObjectTGAfolder);
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("DeleteTempObjects", CurrentError()));
  }
}

void TempCleanUp(const AppState& s) {
  if (s.DeleteTempFiles) DeleteTempFiles(s);
  if (s.DeleteTempObjects) DeleteTempObjects(s);
}

void RestoreAttributes(const std::string& file, int boxValue) {
  if (boxValue == 1)
    platform::SetAttr(file, kAttrReadOnlyArchive);
  else if (boxValue == 0)
    platform::SetAttr(file, kAttrArchiveOnly);
}

}  // namespace vpm
