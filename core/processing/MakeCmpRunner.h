// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The makecmp runner: starts the texture compiler, answers its start-up prompt, watches its log
// for the completion line once a second from the runner window's Timer1, closes the tool's
// window, and hands over to completion (Command2). Timer2 gives up 45 s after the runner window
// was shown. Nothing here waits: the two timers drive the run, so the windows stay responsive.
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// The start of the line makecmp writes to its log when the job is finished.
inline constexpr const char* kMakeCmpDoneLine = "Done processing";
/// The start of the tool's window title.
inline constexpr const char* kMakeCmpTitle = "ColorMapper and TextureMap processor";
/// The message of a run whose tool did not finish in time.
inline constexpr const char* kMakeCmpFailed = "RunMakeCMP Failed To Execute";

/// Loads the runner window for a run: hourglass, the window disabled, Timer1 stopped, Timer2
/// (the time limit, MakeCmpTimeLimit ms) counting from now.
void LoadRunMakeCmp(AppState& state, Host& host);

/// Starts makecmp.exe of the program's folder on the job (makecmp.ini names it), activates it
/// and sends it "{ENTER}", and starts polling; when the tool is missing reports it (critical),
/// raises ProcessingError and polls all the same, so the time limit ends the run.
void RunMakeCMP(AppState& state, Host& host);

/// True when the tool's log (MakeCmpLogFull) has a line beginning exactly with "Done
/// processing"; false at its end or when it cannot be read.
bool IsMakeCmpDone(const AppState& state);

/// Asks the first window whose title begins with the tool's title to close (once; nothing happens
/// when none matches). Sets MakeCmpWindowFound when one was found.
void CloseMakeCmpWindow(AppState& state);

/// Stops both timers, unloads the runner window and completes the run (Command2).
void FinishMakeCmp(AppState& state, Host& host);

/// The runner window's events: "Timer1" (poll) and "Timer2" (time limit).
void RunMakeCmpEvent(AppState& state, Host& host, const std::string& control);

}  // namespace vpm
