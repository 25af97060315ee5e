// SPDX-License-Identifier: GPL-3.0-or-later
// makecmp.exe, our stand-in for the game maker's texture compiler. Started with no arguments, it
// prints its window title as its first line, finds its job through makecmp.ini (section
// "Defaults", key "IniFileName") in the Windows folder, waits for the start-up prompt to be
// answered (one line on its standard input), does the job (MakeCmpJob.h) and then waits to be
// closed: the end of its standard input or SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "MakeCmpJob.h"
#include "ini/IniAccess.h"
#include "platform/FileSizeLimit.h"
#include "platform/Profile.h"
#include "runtime/Messages.h"

namespace {

volatile sig_atomic_t gStop = 0;

void OnStop(int) { gStop = 1; }

// SIGTERM, SIGINT and SIGHUP ask the tool to end; they interrupt a waiting read.
void InstallStopHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns with EINTR
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

void Print(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

enum class Input { Line, End, Stopped };

// Reads one line from standard input (the answer to the prompt).
Input ReadLine() {
  while (true) {
    if (gStop) return Input::Stopped;
    char c;
    ssize_t n = read(0, &c, 1);
    if (n == 1 && c == '\n') return Input::Line;
    if (n == 1) continue;
    if (n < 0 && errno == EINTR) continue;
    return Input::End;
  }
}

// The job file makecmp.ini names; "" (with the reason printed) when it names none.
std::string JobFileFromIni() {
  vpm::MessageRecorder recorder;
  recorder.onMessage = [](const vpm::Message& m) { Print(m.text); };
  vpm::ScopedMessenger scoped(&recorder);
  std::string job = vpm::GetINIString("Defaults", "IniFileName", "makecmp.ini");
  if (job.empty()) Print("No job: " + vpm::platform::ProfilePath("makecmp.ini") + " names no IniFileName in [Defaults].");
  return job;
}

}  // namespace

int main() {
  vpm::platform::IgnoreFileSizeLimitSignal();
  InstallStopHandlers();
  Print(makecmp::TitleLine());
  const std::string job = JobFileFromIni();
  if (!job.empty()) Print("Job file: " + job);
  Print("Press ENTER to start processing.");
  if (ReadLine() != Input::Line) return 0;  // closed before it was told to start

  bool done = false;
  if (!job.empty()) {
    try {
      makecmp::JobResult r = makecmp::RunJob(job, Print, [] { return gStop != 0; });
      done = r.done;
    } catch (const makecmp::StopRequested&) {
      return 1;
    }
  }
  Print("Close this window to exit.");
  while (ReadLine() == Input::Line) {
  }
  return done ? 0 : 1;
}
