// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/MakeCmpRunner.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "app/ProjectRunLock.h"
#include "controls/RunMakeCmp.h"
#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/WinPath.h"
#include "platform/WindowsFolder.h"
#include "processing/Completion.h"
#include "processing/StepReport.h"
#include "processing/TempFiles.h"
#include "processing/TextureJob.h"
#include "runtime/Messages.h"

namespace vpm {
namespace {

FormView& Runner(Host& host) {
  return host.Form(forms::kRunMakeCmp);
}

// Runs one step of the start-up; its failure is left to the time limit.
template <typename Step>
void Ignoring(Step step) {
  try {
    step();
  } catch (...) {
  }
}

// Writes the job into makecmp.ini and starts the tool on it, holding the texture compiler's lock
// (taken by the caller) until the tool has ended.
void StartTool(AppState& s, Host& host, std::shared_ptr<platform::FolderLock> compilerLock) {
  const std::string exe = MakeCmpExe();
  Ignoring([&] { Runner(host).SetCaption(ctl::RunMakeCmp::lblStatus, "Processing:\r\n" + s.UserModelsINIfull); });
  Ignoring([&] {
    const std::string oldLog = platform::AppPath() + "\\makecmp.log";
    if (platform::FileExists(oldLog)) platform::DeleteFile(oldLog);
  });
  // makecmp finds its job through makecmp.ini in the Windows folder.
  Ignoring([&] {
    platform::WritePrivateProfileStringA("Defaults", "IniFileName", s.UserModelsINIfull.c_str(), "makecmp.ini");
  });
  Ignoring([&] { s.MakeCmpTaskID = platform::StartTask(exe, {}, platform::AppPath()); });
  platform::HoldUntilTaskEnds(s.MakeCmpTaskID, std::move(compilerLock));  // let go at once when none runs
  for (int i = 0; i < 6; ++i) Ignoring([&] { platform::ActivateTask(s.MakeCmpTaskID); });
  Ignoring([&] { platform::SendKeys("{ENTER}"); });
}

// While another run's compiler works (MakeCmpTicks at kMakeCmpWaitingTicks): tries the texture
// compiler's lock again, and starts the tool once it is taken, with the whole time limit from
// then on.
void WaitForCompiler(AppState& s, Host& host) {
  FormView& runner = Runner(host);
  std::shared_ptr<platform::FolderLock> lock;
  try {
    lock = platform::FolderLock::TryTake(platform::WindowsFolder());
  } catch (const platform::FolderLockError& e) {
    s.MakeCmpTicks = 0;
    s.TexturesProcessed = false;
    FailStep(s, kMakeCmpUnlockable + std::string(e.what()));
    runner.SetEnabled(ctl::RunMakeCmp::Timer2, true);  // the time limit ends the run
    return;
  }
  if (!lock) return;
  s.MakeCmpTicks = 0;
  StartTool(s, host, std::move(lock));
  runner.SetEnabled(ctl::RunMakeCmp::Timer2, true);
}

// The runner's hourglass: on from the window's loading to its unloading. The window's wait cursor
// is a state, not a count: each poll asking for it again must not stack one more on it (the
// cursor would stay an hourglass after the run), so it is set and cleared here only on a change.
bool gHourglass = false;

void Hourglass(FormView& runner, bool on) {
  if (gHourglass == on) return;
  gHourglass = on;
  runner.SetBusy(on);
}

// What the polls know of the tool's log: its length when it was last read (-1: not read since
// the tool started) and the time since then. One run at a time polls.
struct LogWatch {
  int64_t length = -1;
  int sinceRead = 0;
};
LogWatch gLogWatch;

// The completion line, reading the log only when it has grown (or shrunk) since the last reading,
// or kMakeCmpReadEvery ms have passed.
bool LogSaysDone(const AppState& s) {
  int64_t length = -1;
  try {
    length = platform::FileLen(s.MakeCmpLogFull);
  } catch (...) {
  }
  gLogWatch.sinceRead += kMakeCmpPollStep;
  if (length == gLogWatch.length && gLogWatch.sinceRead < kMakeCmpReadEvery) return false;
  gLogWatch = {length, 0};
  return IsMakeCmpDone(s);
}

void Poll(AppState& s, Host& host) {
  FormView& runner = Runner(host);
  Hourglass(runner, true);
  runner.SetEnabled(ctl::RunMakeCmp::Timer1, false);
  if (s.MakeCmpTicks == kMakeCmpWaitingTicks) {
    WaitForCompiler(s, host);
    if (Runner(host).Visible(forms::kRunMakeCmp)) runner.SetEnabled(ctl::RunMakeCmp::Timer1, true);
    return;
  }
  if (s.MakeCmpTicks == 0) {
    if (LogSaysDone(s)) {
      CloseMakeCmpWindow(s);
      s.TexturesProcessed = true;
      s.MakeCmpTicks = 1;
    } else {
      runner.SetEnabled(ctl::RunMakeCmp::Timer1, true);
    }
  }
  if (s.MakeCmpTicks >= 1) {
    Hourglass(runner, false);
    runner.SetEnabled(forms::kRunMakeCmp, true);
    FinishMakeCmp(s, host);
    s.MakeCmpTicks += 1;
  }
}

void TimeLimit(AppState& s, Host& host) {
  FormView& runner = Runner(host);
  runner.SetEnabled(ctl::RunMakeCmp::Timer2, false);
  runner.SetEnabled(ctl::RunMakeCmp::Timer1, false);
  // The tool's window is not one the user could close here: a tool given up on is ended.
  if (s.MakeCmpTaskID != 0) platform::CloseTask(s.MakeCmpTaskID);
  s.TexturesProcessed = false;
  s.ProcessingError = true;
  Hourglass(runner, false);
  runner.SetEnabled(forms::kRunMakeCmp, true);
  s.StatusMessage = kMakeCmpFailed;
  try {
    LogStatusSection(s);
  } catch (...) {
    // The log reports its own write failures.
  }
  MsgBox(s.StatusMessage, MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
  FinishMakeCmp(s, host);
}

// The runner window's timers stop, the window goes and takes its hourglass with it.
void CloseRunner(AppState& s, Host& host) {
  FormView& runner = Runner(host);
  runner.SetEnabled(ctl::RunMakeCmp::Timer1, false);
  runner.SetEnabled(ctl::RunMakeCmp::Timer2, false);
  s.MakeCmpRunning = 0;
  host.Hide(forms::kRunMakeCmp);
  Hourglass(runner, false);  // the runner window's unloading
}

}  // namespace

void LoadRunMakeCmp(AppState& s, Host& host) {
  host.Load(forms::kRunMakeCmp);
  FormView& runner = Runner(host);
  gHourglass = false;  // a window loaded afresh
  Hourglass(runner, true);
  runner.SetEnabled(forms::kRunMakeCmp, false);
  runner.SetEnabled(ctl::RunMakeCmp::Timer1, false);
  runner.SetTimerInterval(ctl::RunMakeCmp::Timer1, kMakeCmpPollStep);
  runner.SetEnabled(ctl::RunMakeCmp::Timer2, false);
  runner.SetTimerInterval(ctl::RunMakeCmp::Timer2, s.MakeCmpTimeLimit);
  runner.SetEnabled(ctl::RunMakeCmp::Timer2, true);
}

void RunMakeCMP(AppState& s, Host& host) {
  s.MakeCmpTicks = 0;
  s.MakeCmpTaskID = 0;
  s.MakeCmpRunning = 1;
  LoadRunMakeCmp(s, host);
  host.Show(forms::kRunMakeCmp);
  s.MakeCmpLogFull = s.ObjectTGAfolder + "\\makecmp.log";
  gLogWatch = {};
  if (platform::FileExists(MakeCmpExe())) {
    // Another run's compiler at work: this run waits for it, and its time limit with it.
    s.MakeCmpTicks = kMakeCmpWaitingTicks;
    Runner(host).SetEnabled(ctl::RunMakeCmp::Timer2, false);
    WaitForCompiler(s, host);
    if (s.MakeCmpTicks == kMakeCmpWaitingTicks) Runner(host).SetCaption(ctl::RunMakeCmp::lblStatus, kMakeCmpWaiting);
  } else {
    s.TexturesProcessed = false;
    FailStep(s, kMakeCmpMissing);
  }
  // The time limit may have ended the run while the message above was open: then there is
  // nothing left to poll for.
  if (Runner(host).Visible(forms::kRunMakeCmp)) Runner(host).SetEnabled(ctl::RunMakeCmp::Timer1, true);
}

bool IsMakeCmpDone(const AppState& s) {
  std::string text;
  try {
    text = platform::ReadFile(s.MakeCmpLogFull);
  } catch (...) {
    return false;
  }
  const size_t prefix = std::strlen(kMakeCmpDoneLine);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end - start >= prefix && text.compare(start, prefix, kMakeCmpDoneLine) == 0) return true;
    start = end + 1;
    if (start < text.size() && text[start - 1] == '\r' && text[start] == '\n') ++start;
  }
  return false;
}

void CloseMakeCmpWindow(AppState& s) {
  s.MakeCmpWindowFound = false;
  const size_t prefix = std::strlen(kMakeCmpTitle);
  for (const platform::TaskWindow& w : platform::TaskWindows()) {
    // Window titles are read into a buffer of 255 characters with its terminator.
    const std::string title = w.title.substr(0, 254);
    if (title.size() >= prefix && title.compare(0, prefix, kMakeCmpTitle) == 0) {
      platform::CloseTask(w.task);
      s.MakeCmpWindowFound = true;
      break;
    }
  }
}

void FinishMakeCmp(AppState& s, Host& host) {
  CloseRunner(s, host);
  Command2Clicked(s, host);
}

bool MakeCmpRunInProgress(const AppState& s) {
  return s.MakeCmpRunning != 0;
}

bool AskToStopMakeCmpRun(AppState& s, Host& host) {
  FormView& runner = Runner(host);
  // No completion starts under the question: the tool's log is not looked at until it is answered.
  runner.SetEnabled(ctl::RunMakeCmp::Timer1, false);
  Message question;
  question.text = kStopRunQuestion;
  question.buttons = MsgButtons::YesNo;
  question.icon = MsgIcon::Question;
  question.title = s.MsgTitle;
  question.defaultButton = 1;  // No
  const bool stop = MsgBox(question) == MsgAnswer::Yes;
  // The time limit may have ended the run while the question was open.
  if (!MakeCmpRunInProgress(s)) return stop;
  if (!stop) {
    runner.SetEnabled(ctl::RunMakeCmp::Timer1, true);
    return false;
  }
  StopMakeCmpRun(s, host);
  return true;
}

void StopMakeCmpRun(AppState& s, Host& host) {
  CloseRunner(s, host);
  // The tool goes first: it writes into the work folder that the clean-up removes.
  if (s.MakeCmpTaskID != 0 && platform::CloseTask(s.MakeCmpTaskID)) {
    const auto until = std::chrono::steady_clock::now() + CurrentServices().closeGrace + std::chrono::seconds(2);
    while (platform::TaskRunning(s.MakeCmpTaskID) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  s.TexturesProcessed = false;
  s.ProcessingError = true;
  s.StatusMessage = kRunStopped;
  try {
    LogStatusSection(s);
  } catch (...) {
    // The log reports its own write failures.
  }
  TempCleanUp(s);
  ReleaseRunLock(s);
}

void RunMakeCmpEvent(AppState& s, Host& host, const std::string& c) {
  if (c == ctl::RunMakeCmp::Timer1)
    Poll(s, host);
  else if (c == ctl::RunMakeCmp::Timer2)
    TimeLimit(s, host);
}

}  // namespace vpm
