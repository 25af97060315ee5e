// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process layer: starting a program the way the classic runtime's Shell does and driving it
// as the program drives the texture compiler's window (AppActivate, SendKeys "{ENTER}",
// EnumWindows with the window titles, WM_CLOSE).
//
// On Linux a started program is a task: a child process in its own process group, whose standard
// input is a pipe we write to and whose standard output we read. Its "window title" is the first
// line it prints; "{ENTER}" is a line end written to its standard input; closing its window
// closes that input and sends SIGTERM to its process group. A background monitor thread reads
// the programs' output, reaps them as soon as they end, and kills (SIGKILL to the group) a
// program that has not ended within the grace period after a close request. No call here waits
// for a program: every operation returns at once, so the user-interface thread never blocks.
//
// No started program outlives ours: the remaining tasks are ended when the program exits
// normally, and each task is started with PR_SET_PDEATHSIG (SIGKILL), so it dies with the thread
// that started it even when our program is killed. Start tasks from a thread that lives as long
// as they do (the user-interface thread).
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vpm::platform {

/// Identifies a started program; never reused within a run. 0 is no task.
using TaskId = int64_t;

/// Starts a program (Shell). `winProgram` is a Windows path; `args` reach the program as they
/// stand, one argument each, never through a shell. A PE file (first two bytes "MZ") runs under
/// `wine` when it is installed; any other file is executed itself. The program runs in
/// `winFolder` ("" = the current folder). Returns the new task's id. Throws RuntimeError 53 when
/// the program is missing, 76 when its folder or the working folder is missing, 5 when a PE file
/// cannot be run because `wine` is not installed, and the errno's runtime error (70 for a file
/// without execute permission) when the system refuses to start it.
TaskId StartTask(const std::string& winProgram, const std::vector<std::string>& args = {},
                 const std::string& winFolder = "");

/// AppActivate: true when the task is still running; it then becomes the active task that
/// SendKeys writes to. False (and nothing changes) for an ended or unknown task.
bool ActivateTask(TaskId task);

/// SendKeys to the active task: "{ENTER}" and "~" become a line end ("\n") on its standard input,
/// every other character goes as it is. Returns false, writing nothing, when there is no active
/// running task, its input is closed or full, or the keys hold any other "{...}" code.
bool SendKeys(const std::string& keys);

/// "Send {ENTER}" straight to one task: writes "\n" to its standard input. False when the task
/// has ended or is unknown, its input has been closed, or the pipe is full.
bool SendEnter(TaskId task);

/// One top-level window: the task that owns it and its title.
struct TaskWindow {
  TaskId task = 0;
  std::string title;
};

/// EnumWindows: the windows of the running tasks, in the order they were started. A task has a
/// window once it has printed its first line (a line end ends the title; a carriage return
/// before it is dropped; a program whose output ends without a line end is titled by what it
/// printed). Tasks that have ended, or have been asked to close, have no window.
std::vector<TaskWindow> TaskWindows();

/// WM_CLOSE: asks a running task to end by closing its standard input and sending SIGTERM to its
/// process group. The monitor reaps it when it ends and kills its group when it is still running
/// after the grace period (the services' closeGrace, 3000 ms by default). Returns false for an
/// ended or unknown task, true otherwise (also when a close request was already made).
bool CloseTask(TaskId task);

/// True while the task's program runs (started and not yet ended).
bool TaskRunning(TaskId task);

/// How an ended task ended: its exit code, or 128 + the signal number that ended it (-1 when
/// the system could not tell, SIGCHLD being ignored). nullopt while it runs or when unknown.
std::optional<int> TaskExitCode(TaskId task);

/// Keeps `held` (a lock, say) until the task's end is noticed, then drops it; drops it at once
/// when the task has already ended or is unknown.
void HoldUntilTaskEnds(TaskId task, std::shared_ptr<void> held);

/// The task's process id (also its process group id); 0 for an unknown task.
int TaskProcessId(TaskId task);

/// Ends every running task now: closes its input, sends SIGTERM to its group, waits up to
/// `grace` in all for them to end, then kills what is left and reaps everything. This one call
/// blocks (up to `grace`); the program calls it on its way out. Runs by itself at normal exit.
void EndAllTasks(std::chrono::milliseconds grace = std::chrono::milliseconds(500));

}  // namespace vpm::platform
