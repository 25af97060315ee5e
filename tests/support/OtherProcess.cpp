// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OtherProcess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace vpm::test {

bool InChild(const std::function<bool()>& fn) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(fn() ? 0 : 1);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
