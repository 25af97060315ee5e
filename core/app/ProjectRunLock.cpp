// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectRunLock.h"

#include "platform/FolderLock.h"
#include "platform/StaleTemporaries.h"
#include "runtime/Messages.h"

namespace vpm {
namespace {

// A temporary of a write in progress is written to all the time; one untouched for this long
// belongs to a run that died.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

// The lock of ProjectFolder, or nullptr after the message saying why it was not taken.
std::shared_ptr<platform::FolderLock> Take(const AppState& s) {
  std::shared_ptr<platform::FolderLock> lock;
  try {
    lock = platform::FolderLock::TryTake(s.ProjectFolder);
  } catch (const platform::FolderLockError& e) {
    MsgBox(ProjectUnlockableText(s, e.what()), MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
    return nullptr;
  }
  if (!lock) {
    MsgBox(ProjectBusyText(s), MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
    return nullptr;
  }
  // No other run writes in the folder now: what an earlier run killed midway left is removed.
  platform::RemoveStaleTemporaries(s.ProjectFolder, kStaleTemporaryAge);
  return lock;
}

}  // namespace

std::string ProjectBusyText(const AppState& s) {
  return "The project " + s.ProjectName + kProjectBusyMark + "(in its folder " + s.ProjectFolder +
         ").  Please try again when that run has ended.";
}

std::string ProjectUnlockableText(const AppState& s, const std::string& reason) {
  return "The project " + s.ProjectName + kProjectUnlockableMark + "(in its folder " + s.ProjectFolder +
         "): " + reason + ".  Nothing was written.";
}

bool TakeRunLock(AppState& s) {
  if (s.RunLock) return true;
  s.RunLock = Take(s);
  return s.RunLock != nullptr;
}

bool RefuseWhileProcessed(const AppState& s) {
  if (s.RunLock || !platform::FolderLock::IsHeld(s.ProjectFolder)) return false;
  MsgBox(ProjectBusyText(s), MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
  return true;
}

void ReleaseRunLock(AppState& s) {
  s.RunLock.reset();
}

RunLockScope::RunLockScope(const AppState& s) {
  if (s.RunLock) {
    held_ = true;
    return;
  }
  lock_ = Take(s);
  held_ = lock_ != nullptr;
}

}  // namespace vpm
