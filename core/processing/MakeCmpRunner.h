// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The makecmp runner: starts the texture compiler, answers its start-up prompt, watches its log
// for the completion line from the runner window's Timer1, closes the tool's window, and hands
// over to completion (Command2). Timer1 looks at the log every kMakeCmpPollStep ms and reads it
// when its length has changed, and at least once a second. Timer2 gives up 45 s after the runner
// window was shown. Nothing here waits: the two timers drive the run, so the windows stay
// responsive.
#include <cstdint>
#include <string>

#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// How often Timer1 looks at the tool's log, in ms.
inline constexpr int kMakeCmpPollStep = 50;
/// The longest time between two readings of the tool's log, in ms.
inline constexpr int kMakeCmpReadEvery = 1000;
/// The start of the line makecmp writes to its log when the job is finished.
inline constexpr const char* kMakeCmpDoneLine = "Done processing";
/// The start of the tool's window title.
inline constexpr const char* kMakeCmpTitle = "ColorMapper and TextureMap processor";
/// The message of a run whose tool did not finish in time.
inline constexpr const char* kMakeCmpFailed = "RunMakeCMP Failed To Execute";
/// The runner's status while another run's texture compiler works: the tool takes its job from
/// one file of the machine (makecmp.ini), so one run at a time hands it a job and runs it.
inline constexpr const char* kMakeCmpWaiting =
    "Waiting for the texture compiler:\r\nanother project's textures are being made.";
/// MakeCmpTicks while the run waits for another run's texture compiler.
inline constexpr int32_t kMakeCmpWaitingTicks = -1;
/// The message of a run whose texture compiler cannot be locked; the reason follows.
inline constexpr const char* kMakeCmpUnlockable = "The texture compiler cannot be locked against other runs: ";
/// The question asked when the program is closed while the tool works.
inline constexpr const char* kStopRunQuestion = "A project is being processed. Stop it and quit?";
/// The change log's last line of a run stopped that way.
inline constexpr const char* kRunStopped =
    "Processing stopped: the program was closed before the textures were made.  The file checker and the PRJ update "
    "did not run.";

/// Loads the runner window for a run: hourglass, the window disabled, Timer1 stopped (its
/// interval kMakeCmpPollStep), Timer2 (the time limit, MakeCmpTimeLimit ms) counting from now.
void LoadRunMakeCmp(AppState& state, Host& host);

/// Starts makecmp.exe of the program's folder on the job (makecmp.ini names it), activates it
/// and sends it "{ENTER}", and starts polling; when the tool is missing reports it (critical),
/// raises ProcessingError and polls all the same, so the time limit ends the run. The texture
/// compiler's lock (on the Windows folder, where makecmp.ini lies) is taken before the job is
/// written and held until the tool has ended; while another run holds it, the runner shows
/// kMakeCmpWaiting, its time limit stands still, and each poll tries the lock again. A lock that
/// cannot be taken at all is reported (kMakeCmpUnlockable) as a missing tool is.
void RunMakeCMP(AppState& state, Host& host);

/// True when the tool's log (MakeCmpLogFull) has a line beginning exactly with "Done
/// processing"; false at its end or when it cannot be read.
bool IsMakeCmpDone(const AppState& state);

/// Asks the first window whose title begins with the tool's title to close (once; nothing happens
/// when none matches). Sets MakeCmpWindowFound when one was found.
void CloseMakeCmpWindow(AppState& state);

/// Stops both timers, unloads the runner window and completes the run (Command2).
void FinishMakeCmp(AppState& state, Host& host);

/// True from RunMakeCMP until the run leaves the runner (FinishMakeCmp or a stop): the runner
/// window is then not to be closed, and closing the program asks first.
bool MakeCmpRunInProgress(const AppState& state);

/// The program is being closed while the tool works: asks kStopRunQuestion (Yes/No, No the
/// default; the log is not polled meanwhile). Yes stops the run (StopMakeCmpRun) and gives true;
/// No gives false and the run goes on. When the run ended while the question was open, gives
/// whether the answer was Yes.
bool AskToStopMakeCmpRun(AppState& state, Host& host);

/// Ends the run where it stands: both timers stopped and the runner window unloaded, the tool
/// ended (waiting for it to be gone, up to its close grace period and a little more), the
/// temporaries cleaned up as at the end of any run (by the DeleteTempFiles and DeleteTempObjects
/// settings), kRunStopped logged, the folder's lock released. The project's files stay as they
/// are: nothing of the completion runs.
void StopMakeCmpRun(AppState& state, Host& host);

/// The runner window's events: "Timer1" (poll) and "Timer2" (time limit).
void RunMakeCmpEvent(AppState& state, Host& host, const std::string& control);

}  // namespace vpm
