// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/MakeCmpRunner.h"

#include <cstring>

#include "controls/RunMakeCmp.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/WinPath.h"
#include "processing/Completion.h"
#include "processing/StepReport.h"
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

void StartTool(AppState& s, Host& host) {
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
  for (int i = 0; i < 6; ++i) Ignoring([&] { platform::ActivateTask(s.MakeCmpTaskID); });
  Ignoring([&] { platform::SendKeys("{ENTER}"); });
}

void Poll(AppState& s, Host& host) {
  FormView& runner = Runner(host);
  runner.SetBusy(true);
  runner.SetEnabled(ctl::RunMakeCmp::Timer1, false);
  if (s.MakeCmpTicks == 0) {
    if (IsMakeCmpDone(s)) {
      CloseMakeCmpWindow(s);
      s.TexturesProcessed = true;
      s.MakeCmpTicks = 1;
    } else {
      runner.SetEnabled(ctl::RunMakeCmp::Timer1, true);
    }
  }
  if (s.MakeCmpTicks >= 1) {
    runner.SetBusy(false);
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
  runner.SetBusy(false);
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

}  // namespace

void LoadRunMakeCmp(AppState& s, Host& host) {
  host.Load(forms::kRunMakeCmp);
  FormView& runner = Runner(host);
  runner.SetBusy(true);
  runner.SetEnabled(forms::kRunMakeCmp, false);
  runner.SetEnabled(ctl::RunMakeCmp::Timer1, false);
  runner.SetTimerInterval(ctl::RunMakeCmp::Timer1, 1000);
  runner.SetEnabled(ctl::RunMakeCmp::Timer2, false);
  runner.SetTimerInterval(ctl::RunMakeCmp::Timer2, s.MakeCmpTimeLimit);
  runner.SetEnabled(ctl::RunMakeCmp::Timer2, true);
}

void RunMakeCMP(AppState& s, Host& host) {
  s.MakeCmpTicks = 0;
  s.MakeCmpTaskID = 0;
  LoadRunMakeCmp(s, host);
  host.Show(forms::kRunMakeCmp);
  s.MakeCmpLogFull = s.ObjectTGAfolder + "\\makecmp.log";
  if (platform::FileExists(MakeCmpExe())) {
    StartTool(s, host);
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
  FormView& runner = Runner(host);
  runner.SetEnabled(ctl::RunMakeCmp::Timer1, false);
  runner.SetEnabled(ctl::RunMakeCmp::Timer2, false);
  host.Hide(forms::kRunMakeCmp);
  runner.SetBusy(false);  // the runner window's unloading
  Command2Clicked(s, host);
}

void RunMakeCmpEvent(AppState& s, Host& host, const std::string& c) {
  if (c == ctl::RunMakeCmp::Timer1)
    Poll(s, host);
  else if (c == ctl::RunMakeCmp::Timer2)
    TimeLimit(s, host);
}

}  // namespace vpm
