// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OtherProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/FolderLock.h"

namespace vpm::test {

bool InChild(const std::function<bool()>& fn) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(fn() ? 0 : 1);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

LockHeldElsewhere::LockHeldElsewhere(const std::string& winFolder) {
  int ready[2], hold[2];
  if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(hold[1]);
    char ok = '0';
    std::unique_ptr<platform::FolderLock> lock;
    try {
      lock = platform::FolderLock::TryTake(winFolder);
      ok = lock ? '1' : '0';
    } catch (...) {
    }
    (void)!::write(ready[1], &ok, 1);
    char c;
    (void)!::read(hold[0], &c, 1);  // until the test ends it
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(hold[0]);
  hold_ = hold[1];
  char ok = '0';
  locked_ = ::read(ready[0], &ok, 1) == 1 && ok == '1';
  ::close(ready[0]);
}

void LockHeldElsewhere::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  ::close(hold_);
  pid_ = -1;
}

ChildProcess::ChildProcess(const std::function<int(std::string& out)>& fn) {
  int out[2];
  if (::pipe(out) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(out[0]);
    std::string text;
    const int code = fn(text);
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(out[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(code);
  }
  ::close(out[1]);
  pipe_ = out[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Wait(0);
}

ChildRun ChildProcess::Wait(int limitSeconds) {
  ChildRun run;
  if (pid_ <= 0) return run;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  char buffer[4096];
  bool ended = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd in{pipe_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&in, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = ::read(pipe_, buffer, sizeof buffer);
    if (n <= 0) {  // its end of the pipe closed: the child is ending
      ended = true;
      break;
    }
    run.output.append(buffer, static_cast<size_t>(n));
  }
  if (!ended) ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  if (ended && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  ::close(pipe_);
  pid_ = -1;
  return run;
}

bool RewriteInPlaceKeepingTimes(const std::string& native, const std::string& bytes) {
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0 || st.st_size != static_cast<off_t>(bytes.size())) return false;
  const int fd = ::open(native.c_str(), O_WRONLY);
  if (fd < 0) return false;
  const bool wrote = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  const bool timed = ::futimens(fd, times) == 0;
  return ::close(fd) == 0 && wrote && timed;
}

bool ReplaceByRenameKeepingTimes(const std::string& native, const std::string& bytes) {
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return false;
  const std::string temp = native + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool wrote = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  const bool timed = ::futimens(fd, times) == 0;
  return ::close(fd) == 0 && wrote && timed && std::rename(temp.c_str(), native.c_str()) == 0;
}

}  // namespace vpm::test
