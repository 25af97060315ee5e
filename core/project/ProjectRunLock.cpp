// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectRunLock.h"

#include "platform/FolderLock.h"
#include "platform/StaleTemporaries.h"
#include "runtime/Messages.h"

namespace vpm {
namespace {

// A temporary of a write in progress is written to all the time; one untouched for this long
// belongs to a run that died.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

}  // namespace

std::string ProjectBusyText(const AppState& s) {
  return "The project " + s.ProjectName + kProjectBusyMark + "(in its folder " + s.ProjectFolder +
         ").  Please try again when that run has ended.";
}

bool TakeRunLock(AppState& s) {
  if (s.RunLock) return true;
  try {
    std::shared_ptr<platform::FolderLock> lock = platform::FolderLock::TryTake(s.ProjectFolder);
    if (!lock) {
      MsgBox(ProjectBusyText(s), MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
      return false;
    }
    s.RunLock = std::move(lock);
    // No other run writes in the folder now: what an earlier run killed midway left is removed.
    platform::RemoveStaleTemporaries(s.ProjectFolder, kStaleTemporaryAge);
  } catch (...) {
  }
  return true;
}

bool RefuseWhileProcessed(const AppState& s) {
  if (s.RunLock || !platform::FolderLock::IsHeld(s.ProjectFolder)) return false;
  MsgBox(ProjectBusyText(s), MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
  return true;
}

void ReleaseRunLock(AppState& s) {
  s.RunLock.reset();
}

}  // namespace vpm
