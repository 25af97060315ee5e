// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Launch.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/AccessHook.h"
#include "platform/ChildSpawn.h"
#include "platform/FileSystem.h"
#include "platform/NativeNames.h"
#include "platform/WinPath.h"
#include "platform/WinePrefixes.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm::platform {
namespace {

constexpr long kStarted = 42;        // any value above 32 means success
constexpr long kFileNotFound = 2;    // SE_ERR_FNF
constexpr long kPathNotFound = 3;    // SE_ERR_PNF
constexpr long kNoAssociation = 31;  // SE_ERR_NOASSOC
constexpr long kBadFormat = 11;      // ERROR_BAD_FORMAT: not a program Windows (here: wine) can run

std::string LeafOf(const std::string& winPath) {
  size_t pos = winPath.find_last_of("\\/:");
  return pos == std::string::npos ? winPath : winPath.substr(pos + 1);
}

bool IsNotepad(const std::string& winFile) {
  return EqualsNoCase(LeafOf(winFile), "notepad.exe");
}

bool IsExe(const std::string& winFile) {
  std::string leaf = LeafOf(winFile);
  return leaf.size() > 4 && EqualsNoCase(leaf.substr(leaf.size() - 4), ".exe");
}

// Notepad takes the whole parameter string as one file name, quoted or not.
std::string NotepadArgument(const std::string& parameters) {
  std::string p = Trim(parameters);
  if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
  return p;
}

bool IsDir(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// How long a started opener or wine is watched for an early failure.
constexpr int kLaunchWaitMs = 1500;

// What the intermediate child tells by its exit status.
constexpr int kProgramRunsOrSucceeded = 0;
constexpr int kProgramFailed = 1;
constexpr int kNoProgram = 2;

// Starts argv detached: a child starts its own session, forks the program and watches it for
// the launch wait; then the child ends and is reaped here. A program still running by then
// belongs to init from that moment and is nobody's zombie; one that ended within the wait was
// reaped by the child, which tells by its exit status whether it succeeded. A pipe closed on
// exec tells whether the program started at all. Blocks for at most the launch wait.
StartOutcome SpawnDetached(const std::vector<std::string>& argv, const std::string& nativeFolder) {
  if (argv.empty()) return StartOutcome::NotStarted;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::vector<std::string> environment = ChildEnvironment();  // the Wine prefix in use included
  std::vector<char*> envp;
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const char* folder = nativeFolder.empty() ? nullptr : nativeFolder.c_str();
  constexpr int waitSteps = kLaunchWaitMs / 20;

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return StartOutcome::NotStarted;
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return StartOutcome::NotStarted;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &dfl, nullptr);  // an ignored SIGCHLD would hide how the program ended
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    pid_t program = fork();
    if (program < 0) _exit(kNoProgram);
    if (program > 0) {
      for (int step = 0; step < waitSteps; ++step) {
        int status = 0;
        pid_t ended = waitpid(program, &status, WNOHANG);
        if (ended == program)
          _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kProgramRunsOrSucceeded : kProgramFailed);
        if (ended < 0 && errno != EINTR) _exit(kProgramRunsOrSucceeded);
        poll(nullptr, 0, 20);
      }
      _exit(kProgramRunsOrSucceeded);
    }
    int err = 0;
    if (folder && chdir(folder) != 0) err = errno;
    if (!err) {
      int devNull = open("/dev/null", O_RDONLY);
      if (devNull >= 0) {
        dup2(devNull, 0);
        if (devNull > 0) close(devNull);
      }
      syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);  // nothing of ours leaks into the program
      execve(args[0], args.data(), envp.data());
      err = errno;
    }
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (n != 0 || !WIFEXITED(status) || WEXITSTATUS(status) == kNoProgram) return StartOutcome::NotStarted;
  return WEXITSTATUS(status) == kProgramFailed ? StartOutcome::Failed : StartOutcome::Started;
}

// The first line a short-lived helper program prints ("" when it fails, prints nothing or does
// not end within two seconds; it is killed then).
std::string FirstOutputLine(const std::vector<std::string>& argv) {
  SpawnedChild c;
  try {
    c = SpawnChild(argv, "");
  } catch (const RuntimeError&) {
    return "";
  }
  close(c.stdinFd);
  std::string out;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{c.stdoutFd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    char buffer[512];
    ssize_t n = read(c.stdoutFd, buffer, sizeof buffer);
    if (n > 0 && out.size() < 4096) out.append(buffer, static_cast<size_t>(n));
    if (n == 0) ended = true;
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  close(c.stdoutFd);
  if (!ended) kill(-c.pid, SIGKILL);
  int status = 0;
  while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return Trim(out.substr(0, out.find('\n')));
}

StartOutcome Start(const std::vector<std::string>& argv, const std::string& nativeFolder) {
  const Starter& start = CurrentServices().start;
  return start ? start(argv, nativeFolder) : SpawnDetached(argv, nativeFolder);
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& s) {
  std::vector<std::string> args;
  std::string cur;
  bool inQuotes = false, haveArg = false;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\\') {
      size_t n = 0;
      while (i + n < s.size() && s[i + n] == '\\') ++n;
      if (i + n < s.size() && s[i + n] == '"') {
        cur.append(n / 2, '\\');
        if (n % 2) {
          cur.push_back('"');
          i += n + 1;
        } else {
          i += n;  // the quote is read next, as a quote
        }
      } else {
        cur.append(n, '\\');
        i += n;
      }
      haveArg = true;
    } else if (c == '"') {
      haveArg = true;
      if (inQuotes && i + 1 < s.size() && s[i + 1] == '"') {
        cur.push_back('"');
        i += 2;
      } else {
        inQuotes = !inQuotes;
        ++i;
      }
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (haveArg) args.push_back(cur);
      cur.clear();
      haveArg = false;
      ++i;
    } else {
      cur.push_back(c);
      haveArg = true;
      ++i;
    }
  }
  if (haveArg) args.push_back(cur);
  return args;
}

std::string FindProgram(const std::string& name) {
  const char* env = std::getenv("PATH");
  std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // a relative PATH entry would depend on where we are
    std::string candidate = dir + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

std::vector<std::string> ShellOpenCommand(const std::string& winFile, const std::string& parameters) {
  if (IsNotepad(winFile)) {
    std::string argument = NotepadArgument(parameters);
    auto native = argument.empty() ? std::nullopt : ToNative(argument);
    std::string opener = FindProgram("xdg-open");
    if (!native || opener.empty()) return {};
    return {opener, *native};
  }
  auto native = ToNative(winFile);
  if (!native) return {};
  if (IsExe(winFile)) {
    std::string wine = WineProgram();  // the Wine of the prefix in use
    if (wine.empty()) return {};
    std::vector<std::string> argv{wine, *native};
    for (const auto& arg : SplitCommandLine(parameters)) argv.push_back(WinNameToNative(arg));
    return argv;
  }
  std::string opener = FindProgram("xdg-open");
  if (opener.empty()) return {};
  return {opener, *native};
}

long ShellOpen(const std::string& winFile, const std::string& parameters, const std::string& winFolder) {
  BeforeProgramStart();  // the program opens a file of ours: collected changes go first
  // The file that must exist: Notepad's argument, else the file itself.
  std::string mustExist = IsNotepad(winFile) ? NotepadArgument(parameters) : winFile;
  if (mustExist.empty()) return kFileNotFound;
  auto native = ToNative(mustExist);
  if (!native) return kPathNotFound;
  if (!FileExists(mustExist)) {
    size_t slash = native->rfind('/');
    return IsDir(slash == 0 ? "/" : native->substr(0, slash)) ? kFileNotFound : kPathNotFound;
  }
  auto folder = ToNative(winFolder.empty() ? CurDir() : winFolder);
  if (!folder || !IsDir(*folder)) return kPathNotFound;
  std::vector<std::string> argv = ShellOpenCommand(winFile, parameters);
  if (argv.empty()) return kNoAssociation;
  const bool underWine = !IsNotepad(winFile) && IsExe(winFile);
  if (!underWine && !DesktopHasOpenerFor(argv.back())) return kNoAssociation;
  switch (Start(argv, *folder)) {
    case StartOutcome::Started:
      return kStarted;
    case StartOutcome::Failed:
      return underWine ? kBadFormat : kNoAssociation;
    case StartOutcome::NotStarted:
      break;
  }
  return kNoAssociation;
}

bool DesktopHasOpenerFor(const std::string& nativeFile) {
  const char* browser = std::getenv("BROWSER");
  if (browser && *browser) return true;
  const std::string xdgMime = FindProgram("xdg-mime");
  if (xdgMime.empty()) return true;
  std::string type = FirstOutputLine({xdgMime, "query", "filetype", nativeFile});
  type = type.substr(0, type.find(';'));  // "text/plain; charset=us-ascii" from some back ends
  if (type.empty()) return true;
  return !FirstOutputLine({xdgMime, "query", "default", type}).empty();
}

Starter SetStarter(Starter starter) {
  Starter previous = std::exchange(CurrentServices().start, std::move(starter));
  return previous ? previous : Starter(SpawnDetached);
}

}  // namespace vpm::platform
