// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run at a time on a project folder: processing holds the folder's lock from the Process
// button to the end of the run (texture branch included); a second run on the same folder, and
// the opening of a project whose folder is being processed, are refused with a message.
#include <string>

#include "app/AppState.h"

namespace vpm {

/// The message shown when another run holds the lock of the project's folder; every such message
/// holds kProjectBusyMark.
std::string ProjectBusyText(const AppState& state);
inline constexpr const char* kProjectBusyMark = " is being processed by another run of the program ";

/// Takes the lock of ProjectFolder into `state` (true; also when `state` already holds it), then
/// removes the hidden temporaries a run killed midway left in the folder. When
/// another run holds it, shows ProjectBusyText with the exclamation icon and gives false; when
/// the lock file cannot be made (a read-only folder), goes on without a lock (true), as a run
/// that cannot write there cannot change the project either.
bool TakeRunLock(AppState& state);

/// Shows ProjectBusyText and gives true when another run holds the lock of ProjectFolder now.
/// Only looks: creates no lock file.
bool RefuseWhileProcessed(const AppState& state);

/// Releases the lock `state` holds, if any.
void ReleaseRunLock(AppState& state);

}  // namespace vpm
