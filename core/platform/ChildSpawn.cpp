// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ChildSpawn.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileCheckScope.h"
#include "platform/WinePrefixes.h"
#include "runtime/RuntimeError.h"

namespace vpm::platform {
namespace {

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

[[noreturn]] void ThrowErrno(int err) { throw RuntimeError(RuntimeErrorFromErrno(err)); }

// The child's side, between fork and exec: async-signal-safe calls only.
[[noreturn]] void RunChild(char* const* args, char* const* envp, const char* folder, pid_t parent, int inRead,
                           int outWrite, int report) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);  // the parent died before the death signal was armed

  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);  // ignored signals stay ignored across exec
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  int err = 0;
  if (folder && chdir(folder) != 0) err = errno;
  if (!err) {
    // Move both pipe ends above the standard descriptors first, so neither is overwritten.
    int in = fcntl(inRead, F_DUPFD, 3);
    int out = fcntl(outWrite, F_DUPFD, 3);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) err = errno;
  }
  if (!err) {
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);  // nothing else of ours leaks into the program
    execve(args[0], args, envp);
    err = errno;
  }
  ssize_t ignored = write(report, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

}  // namespace

SpawnedChild SpawnChild(const std::vector<std::string>& argv, const std::string& nativeFolder) {
  if (argv.empty() || argv[0].empty()) throw RuntimeError(kErrInvalidProcedureCall);
  ForgetScopedFileChecks();  // the child may change any file
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const char* folder = nativeFolder.empty() ? nullptr : nativeFolder.c_str();
  const std::vector<std::string> environment = ChildEnvironment();  // the Wine prefix in use included
  std::vector<char*> envp;
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int in[2] = {-1, -1}, out[2] = {-1, -1}, report[2] = {-1, -1};
  auto closeAll = [&] {
    for (int* p : {in, out, report}) {
      CloseFd(p[0]);
      CloseFd(p[1]);
    }
  };
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
    int err = errno;
    closeAll();
    ThrowErrno(err);
  }
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    closeAll();
    ThrowErrno(err);
  }
  if (pid == 0) RunChild(args.data(), envp.data(), folder, parent, in[0], out[1], report[1]);

  setpgid(pid, pid);  // also from this side, so the group exists before anyone signals it
  CloseFd(in[0]);
  CloseFd(out[1]);
  CloseFd(report[1]);
  int err = 0;
  ssize_t n;
  while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  CloseFd(report[0]);
  if (n > 0) {  // the exec failed: the child has ended already
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    CloseFd(in[1]);
    CloseFd(out[0]);
    ThrowErrno(err);
  }
  fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
  fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
  return SpawnedChild{pid, in[1], out[0]};
}

}  // namespace vpm::platform
