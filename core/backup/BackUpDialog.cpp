// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/BackUpDialog.h"

#include <chrono>

#include "app/ProjectRunLock.h"
#include "backup/BackUpCount.h"
#include "backup/BackUpProject.h"
#include "controls/BackUpProject.h"
#include "runtime/Conversions.h"

namespace vpm {
namespace {

bool running = false;

// The progress line and the window's events at most this often.
constexpr std::chrono::milliseconds kProgressInterval{50};

void MakeBackUp(AppState& s, Host& host) {
  FormView& dialog = host.Form(forms::kBackUpProject);
  running = true;
  dialog.SetEnabled(ctl::BackUpProject::OKButton, false);
  dialog.SetEnabled(ctl::BackUpProject::CancelButton, false);
  dialog.SetBusy(true);
  auto shown = std::chrono::steady_clock::now() - kProgressInterval;
  BackUpProject(s, [&](int done, int total, const std::string& name) {
    const auto now = std::chrono::steady_clock::now();
    if (done > 0 && done < total && now - shown < kProgressInterval) return;
    shown = now;
    dialog.SetCaption(ctl::BackUpProject::lblBackUpProgress,
                      done < total ? "Copying file " + CStr(done + 1) + " of " + CStr(total) + ": " + name
                                   : "Copied " + CStr(total) + " files.");
    host.DoEvents();
  });
  dialog.SetBusy(false);
  dialog.SetCaption(ctl::BackUpProject::lblBackUpProgress, "");
  dialog.SetEnabled(ctl::BackUpProject::OKButton, true);
  dialog.SetEnabled(ctl::BackUpProject::CancelButton, true);
  running = false;
}

}  // namespace

bool BackUpRunning() {
  return running;
}

void BackUpProjectClicked(AppState& s, Host& host) {
  GetNumberOfBackUps(s, host.Form(forms::kMain));
  FormView& dialog = host.Form(forms::kBackUpProject);
  dialog.SetText(ctl::BackUpProject::txtBackUpProjectPath, "");
  dialog.SetText(ctl::BackUpProject::txtBackUpProjectPath, s.BackUpBaseName + CStr(s.NextBackUp));
  host.ShowModal(forms::kBackUpProject);
}

void BackUpProjectEvent(AppState& s, Host& host, const std::string& c) {
  if (running) return;
  if (c == ctl::BackUpProject::OKButton) {
    const RunLockScope lock(s);  // no run writes the folder while it is copied
    if (!lock.Held()) return;
    MakeBackUp(s, host);
    GetNumberOfBackUps(s, host.Form(forms::kMain));
    host.Hide(forms::kBackUpProject);
  } else if (c == ctl::BackUpProject::CancelButton) {
    host.Hide(forms::kBackUpProject);
  }
}

}  // namespace vpm
