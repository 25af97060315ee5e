// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One writer at a time on a project folder: processing holds the folder's lock from the Process
// button to the end of the run (texture branch included), and every other operation that writes
// the project's files (Back up, Restore, the sound editors, the Sound INI update at opening)
// holds it while it writes. A second writer, and the opening of a project whose folder is being
// processed, are refused with a message; so is every writer when the folder cannot be locked at
// all (it then writes nothing rather than write unguarded).
#include <memory>
#include <string>

#include "app/AppState.h"

namespace vpm {

/// The message shown when another run holds the lock of the project's folder; every such message
/// holds kProjectBusyMark.
std::string ProjectBusyText(const AppState& state);
inline constexpr const char* kProjectBusyMark = " is being processed by another run of the program ";

/// The message shown when the project's folder cannot be locked, with the reason; every such
/// message holds kProjectUnlockableMark.
std::string ProjectUnlockableText(const AppState& state, const std::string& reason);
inline constexpr const char* kProjectUnlockableMark = " cannot be locked against other runs of the program ";

/// Takes the lock of ProjectFolder into `state` (true; also when `state` already holds it), then
/// removes the hidden temporaries a run killed midway left in the folder. When another run holds
/// it, shows ProjectBusyText with the exclamation icon and gives false; when the folder cannot be
/// locked, shows ProjectUnlockableText with the critical icon and gives false.
bool TakeRunLock(AppState& state);

/// Shows ProjectBusyText and gives true when another run holds the lock of ProjectFolder now.
/// Only looks: creates nothing.
bool RefuseWhileProcessed(const AppState& state);

/// Releases the lock `state` holds, if any.
void ReleaseRunLock(AppState& state);

/// The run lock held for one operation that writes project files: taken as TakeRunLock takes
/// it (with its messages) unless `state` already holds it, and released at the end of the scope.
/// Write only when Held().
class RunLockScope {
 public:
  explicit RunLockScope(const AppState& state);
  bool Held() const { return held_; }

 private:
  std::shared_ptr<platform::FolderLock> lock_;
  bool held_ = false;
};

}  // namespace vpm
