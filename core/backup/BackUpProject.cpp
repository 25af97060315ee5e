// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/BackUpProject.h"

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
namespace {

// The files directly in a folder, in the order a file list box shows them; a lock file of the
// folder is the program's own, not the project's.
std::vector<std::string> FolderFilesInOrder(const std::string& folder) {
  std::vector<std::string> names = platform::ListFolderFiles(folder);
  std::erase(names, std::string(platform::kFolderLockName));
  std::sort(names.begin(), names.end(), ListSortsBefore);
  return names;
}

// Removes a folder of our own making, if there is one; errors are left to the caller's next step.
void RemoveIfPresent(const std::string& folder) {
  try {
    if (platform::FolderExists(folder)) platform::DeleteFolder(folder);
  } catch (...) {
  }
}

// Copies the project's files into `work`, which is created new. Throws; `stoppedAt` names the
// file being copied when the copy failed.
void CopyProjectFiles(const AppState& s, const std::string& work, const CopyProgress& progress,
                      std::string& stoppedAt) {
  const std::vector<std::string> names = FolderFilesInOrder(s.ProjectFolder);
  if (names.empty()) throw RuntimeError(kErrFileNotFound);  // nothing to copy, as the wildcard copy reports
  platform::CreateFolder(work);
  platform::NewFileCopier copier;
  const int total = static_cast<int>(names.size());
  for (int i = 0; i < total; ++i) {
    const std::string& name = names[static_cast<size_t>(i)];
    if (progress) progress(i, total, name);
    stoppedAt = name;
    const int failed = copier.Copy(platform::JoinWinPath(s.ProjectFolder, name), work, {name}).front();
    if (failed != 0) throw RuntimeError(failed);
  }
  stoppedAt.clear();
  if (progress) progress(total, total, "");
}

// Gives the three backups and the new copy their places: the oldest to `dropped`, 2 -> 1,
// 3 -> 2, the new copy -> 3. A failing step puts the earlier ones back. Throws the step's error;
// `undone` tells whether the folders have their old names again.
void Rotate(const AppState& s, const std::string& work, const std::string& dropped, bool& undone) {
  const std::string& base = s.BackUpBaseName;
  const std::string moves[][2] = {
      {base + "1", dropped}, {base + "2", base + "1"}, {base + "3", base + "2"}, {work, base + "3"}};
  int done = 0;
  try {
    for (const auto& move : moves) {
      platform::RenameFile(move[0], move[1]);
      ++done;
    }
  } catch (...) {
    undone = true;
    for (int i = done - 1; i >= 0; --i) {
      try {
        platform::RenameFile(moves[i][1], moves[i][0]);
      } catch (...) {
        undone = false;
      }
    }
    throw;
  }
}

}  // namespace

std::string BackUpWorkFolder(const AppState& s) {
  return s.BackUpBaseName + "_InProgress";
}
std::string BackUpDroppedFolder(const AppState& s) {
  return s.BackUpBaseName + "_Dropped";
}

bool BackUpProject(const AppState& s, const CopyProgress& progress) {
  const std::string work = BackUpWorkFolder(s);
  const std::string dropped = BackUpDroppedFolder(s);
  // What a failure leaves: the earlier backups as they were, folders out of place, or the new
  // backup made with the oldest only partly removed.
  enum class Outcome { Kept, Tangled, Made } outcome = Outcome::Kept;
  std::string stoppedAt;
  try {
    FlushIniWrites();
    // Left over from a backup that was cut short (the program ended meanwhile).
    RemoveIfPresent(work);
    RemoveIfPresent(dropped);
    CopyProjectFiles(s, work, progress, stoppedAt);
    if (s.NextBackUp != s.BackUpCount) {
      platform::RenameFile(work, s.BackUpBaseName + CStr(s.NextBackUp));
      return true;
    }
    bool undone = false;
    try {
      Rotate(s, work, dropped, undone);
    } catch (...) {
      if (!undone) outcome = Outcome::Tangled;
      throw;
    }
    outcome = Outcome::Made;
    platform::DeleteFolder(dropped);
    return true;
  } catch (...) {
    std::string text = UnexpectedErrorBlock("BackUpProject", CurrentError()) + "\n\n";
    if (!stoppedAt.empty()) text += "The backup stopped at " + stoppedAt + ".  ";
    switch (outcome) {
      case Outcome::Kept:
        text += "No backup was made; the earlier backups are as they were.";
        RemoveIfPresent(work);
        break;
      case Outcome::Tangled:
        text +=
            "No backup was made, and the backup folders could not all be given back their names: the "
            "oldest backup may be in " +
            dropped + ".";
        break;
      case Outcome::Made:
        text += "The new backup is in " + s.BackUpBaseName +
                "3, but the oldest backup could not be removed "
                "completely from " +
                dropped + ".";
        break;
    }
    MsgBox(text);
    return outcome == Outcome::Made;
  }
}

}  // namespace vpm
