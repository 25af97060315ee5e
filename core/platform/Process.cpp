// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>

#include "platform/AccessHook.h"
#include "platform/ChildSpawn.h"
#include "platform/FileCheckScope.h"
#include "platform/FileSystem.h"
#include "platform/Launch.h"
#include "platform/NativeNames.h"
#include "platform/WinPath.h"
#include "platform/WinePrefixes.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"
#include "runtime/Services.h"

namespace vpm::platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr size_t kTitleLimit = 4096;   // more of a first line than any window title needs
constexpr int kMonitorTickMs = 50;     // how often running tasks are checked for their end

struct Task {
  TaskId id = 0;
  pid_t pid = -1;
  int in = -1;   // our end of its standard input
  int out = -1;  // our end of its standard output
  std::string firstLine;
  bool titled = false;
  bool running = true;
  std::optional<int> exitCode;
  bool closing = false;
  bool killed = false;
  Clock::time_point killAt;
  std::shared_ptr<void> heldUntilEnd;  // HoldUntilTaskEnds
};

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads what the task has printed so far, keeping only its first line (the window title).
void DrainOutput(Task& t) {
  char buffer[4096];
  while (t.out >= 0) {
    ssize_t n = read(t.out, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {  // end of its output (or an error): what it printed without a line end is the title
      CloseFd(t.out);
      t.titled = t.titled || !t.firstLine.empty();
      return;
    }
    for (ssize_t i = 0; i < n && !t.titled; ++i) {
      if (buffer[i] == '\n') {
        if (!t.firstLine.empty() && t.firstLine.back() == '\r') t.firstLine.pop_back();
        t.titled = true;
      } else if (t.firstLine.size() < kTitleLimit) {
        t.firstLine.push_back(buffer[i]);
      }
    }
  }
}

// Notices that a task has ended: its group's stragglers are killed while the ended program still
// holds the group id, then it is reaped.
void CheckEnded(Task& t) {
  if (!t.running) return;
  siginfo_t info{};
  int r = waitid(P_PID, static_cast<id_t>(t.pid), &info, WEXITED | WNOHANG | WNOWAIT);
  if (r == 0 && info.si_pid == 0) return;  // still running
  if (r < 0 && errno == EINTR) return;
  if (r == 0) {
    killpg(t.pid, SIGKILL);
    int status = 0;
    while (waitpid(t.pid, &status, 0) < 0 && errno == EINTR) {
    }
    t.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } else {
    t.exitCode = -1;  // reaped by someone else (SIGCHLD ignored): the end is all we know
  }
  t.running = false;
  t.heldUntilEnd.reset();
  DrainOutput(t);
  CloseFd(t.out);
  CloseFd(t.in);
}

// Writes bytes to a task's standard input without SIGPIPE ending our program when the task has
// closed it: the signal is blocked for this thread and a pending one is taken back.
bool WriteInput(Task& t, const std::string& bytes) {
  if (!t.running || t.in < 0) return false;
  sigset_t pipeSet, old, pending;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t n;
  while ((n = write(t.in, bytes.data(), bytes.size())) < 0 && errno == EINTR) {
  }
  if (n < 0 && errno == EPIPE && !wasPending) {
    struct timespec zero {};
    while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return n == static_cast<ssize_t>(bytes.size());
}

class TaskTable {
 public:
  // A child forked from our process (and ending through exit()) has a copy of the table but not
  // the monitor thread, and the tasks are not its children: it neither joins the thread nor ends
  // the programs, which stay with the process that started them.
  ~TaskTable() {
    if (getpid() != owner_) {
      // The handle names a thread the child lacks: it is moved where nothing ends or joins it.
      alignas(std::thread) static unsigned char kept[sizeof(std::thread)];
      new (kept) std::thread(std::move(monitor_));
      return;
    }
    StopMonitor();
    EndAll(milliseconds(500));
  }

  std::mutex mutex;
  std::vector<Task> tasks;  // in start order
  TaskId nextId = 1;
  TaskId active = 0;

  Task* Find(TaskId id) {
    for (auto& t : tasks)
      if (t.id == id) return &t;
    return nullptr;
  }

  // Brings every task up to date: output read, ends noticed. Caller holds the mutex.
  void Refresh() {
    for (auto& t : tasks) {
      DrainOutput(t);
      CheckEnded(t);
    }
  }

  // Caller holds the mutex.
  void StartMonitor() {
    if (monitor_.joinable()) return;
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw RuntimeError(RuntimeErrorFromErrno(errno));
    stop_ = false;
    monitor_ = std::thread([this] { MonitorLoop(); });
  }

  void Wake() {
    if (wake_[1] < 0) return;
    char c = 1;
    ssize_t ignored = write(wake_[1], &c, 1);
    (void)ignored;
  }

  void EndAll(milliseconds wait) {
    std::unique_lock lock(mutex);
    Refresh();
    for (auto& t : tasks) {
      if (!t.running) continue;
      CloseFd(t.in);
      killpg(t.pid, SIGTERM);
    }
    const auto deadline = Clock::now() + wait;
    while (AnyRunning() && Clock::now() < deadline) {
      lock.unlock();
      std::this_thread::sleep_for(milliseconds(5));
      lock.lock();
      Refresh();
    }
    for (auto& t : tasks)
      if (t.running) killpg(t.pid, SIGKILL);
    const auto reapLimit = Clock::now() + std::chrono::seconds(5);  // a process stuck in the kernel is left
    while (AnyRunning() && Clock::now() < reapLimit) {  // killed programs end at once; this only reaps them
      lock.unlock();
      std::this_thread::sleep_for(milliseconds(1));
      lock.lock();
      Refresh();
    }
  }

 private:
  bool AnyRunning() const {
    for (const auto& t : tasks)
      if (t.running) return true;
    return false;
  }

  void StopMonitor() {
    {
      std::lock_guard lock(mutex);
      stop_ = true;
    }
    Wake();
    if (monitor_.joinable()) monitor_.join();
    CloseFd(wake_[0]);
    CloseFd(wake_[1]);
  }

  // The monitor: waits for output or the next check, reads output, reaps ended tasks and kills
  // the groups of tasks that outstay their close request.
  void MonitorLoop() {
    std::unique_lock lock(mutex);
    while (!stop_) {
      std::vector<pollfd> fds{{wake_[0], POLLIN, 0}};
      for (const auto& t : tasks)
        if (t.out >= 0) fds.push_back({t.out, POLLIN, 0});
      const int timeout = AnyRunning() ? kMonitorTickMs : -1;
      lock.unlock();
      poll(fds.data(), fds.size(), timeout);
      lock.lock();
      char drain[64];
      while (read(wake_[0], drain, sizeof drain) > 0) {
      }
      Refresh();
      const auto now = Clock::now();
      for (auto& t : tasks) {
        if (t.running && t.closing && !t.killed && now >= t.killAt) {
          killpg(t.pid, SIGKILL);
          t.killed = true;
        }
      }
    }
  }

  const pid_t owner_ = getpid();
  std::thread monitor_;
  bool stop_ = false;
  int wake_[2] = {-1, -1};
};

TaskTable& Table() {
  static TaskTable table;
  return table;
}

bool IsDir(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A PE file starts with the two bytes "MZ".
bool IsPeFile(const std::string& native) {
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[2] = {0, 0};
  ssize_t n = read(fd, magic, 2);
  close(fd);
  return n == 2 && magic[0] == 'M' && magic[1] == 'Z';
}

// The folder part of a Windows path ("" when it has none).
std::string WinParent(const std::string& winPath) {
  size_t pos = winPath.find_last_of('\\');
  return pos == std::string::npos ? std::string() : winPath.substr(0, pos);
}

}  // namespace

TaskId StartTask(const std::string& winProgram, const std::vector<std::string>& args, const std::string& winFolder) {
  auto program = AbsoluteWinPath(winProgram);
  auto native = program ? ToNative(*program) : std::nullopt;
  if (!native) throw RuntimeError(kErrPathNotFound);
  if (!FileExists(*program))
    throw RuntimeError(FolderExists(WinParent(*program)) ? kErrFileNotFound : kErrPathNotFound);
  auto folder = ToNative(winFolder.empty() ? CurDir() : winFolder);
  if (!folder || !IsDir(*folder)) throw RuntimeError(kErrPathNotFound);
  BeforeProgramStart();  // the program may read any file: collected changes go first

  std::vector<std::string> argv;
  if (IsPeFile(*native)) {
    std::string wine = WineProgram();  // the Wine of the prefix in use
    if (wine.empty()) throw RuntimeError(kErrInvalidProcedureCall);
    argv = {wine, *native};
  } else {
    argv = {*native};
  }
  for (const auto& a : args) argv.push_back(WinNameToNative(a));

  auto& table = Table();
  ForgetScopedFileChecks();  // the task may have changed files meanwhile
  {
    std::lock_guard lock(table.mutex);
    table.StartMonitor();
  }
  SpawnedChild child = SpawnChild(argv, *folder);
  TaskId id;
  {
    std::lock_guard lock(table.mutex);
    Task t;
    t.id = id = table.nextId++;
    t.pid = child.pid;
    t.in = child.stdinFd;
    t.out = child.stdoutFd;
    table.tasks.push_back(std::move(t));
  }
  table.Wake();  // the monitor now watches its output too
  return id;
}

bool ActivateTask(TaskId task) {
  auto& table = Table();
  ForgetScopedFileChecks();  // the task may have changed files meanwhile
  std::lock_guard lock(table.mutex);
  table.Refresh();
  Task* t = table.Find(task);
  if (!t || !t->running) return false;
  table.active = task;
  return true;
}

bool SendKeys(const std::string& keys) {
  std::string bytes;
  for (size_t i = 0; i < keys.size();) {
    if (keys[i] == '~') {
      bytes += '\n';
      ++i;
    } else if (keys[i] == '{') {
      constexpr std::string_view enter = "{ENTER}";
      if (!EqualsNoCase(std::string_view(keys).substr(i, enter.size()), enter)) return false;
      bytes += '\n';
      i += enter.size();
    } else {
      bytes += keys[i++];
    }
  }
  auto& table = Table();
  ForgetScopedFileChecks();  // the task may have changed files meanwhile
  std::lock_guard lock(table.mutex);
  table.Refresh();
  Task* t = table.Find(table.active);
  return t && WriteInput(*t, bytes);
}

bool SendEnter(TaskId task) {
  auto& table = Table();
  ForgetScopedFileChecks();  // the task may have changed files meanwhile
  std::lock_guard lock(table.mutex);
  table.Refresh();
  Task* t = table.Find(task);
  return t && WriteInput(*t, "\n");
}

std::vector<TaskWindow> TaskWindows() {
  auto& table = Table();
  ForgetScopedFileChecks();  // the task may have changed files meanwhile
  std::lock_guard lock(table.mutex);
  table.Refresh();
  std::vector<TaskWindow> windows;
  for (const auto& t : table.tasks)
    if (t.running && t.titled && !t.closing) windows.push_back({t.id, t.firstLine});
  return windows;
}

bool CloseTask(TaskId task) {
  auto& table = Table();
  ForgetScopedFileChecks();                                 // the task may have changed files meanwhile
  const milliseconds grace = CurrentServices().closeGrace;  // read on the caller's thread
  bool asked = false;
  {
    std::lock_guard lock(table.mutex);
    table.Refresh();
    Task* t = table.Find(task);
    if (!t || !t->running) return false;
    if (!t->closing) {
      CloseFd(t->in);
      killpg(t->pid, SIGTERM);
      t->closing = true;
      t->killAt = Clock::now() + grace;
      asked = true;
    }
  }
  if (asked) table.Wake();
  return true;
}

bool TaskRunning(TaskId task) {
  auto& table = Table();
  ForgetScopedFileChecks();  // the task may have changed files meanwhile
  std::lock_guard lock(table.mutex);
  table.Refresh();
  Task* t = table.Find(task);
  return t && t->running;
}

std::optional<int> TaskExitCode(TaskId task) {
  auto& table = Table();
  ForgetScopedFileChecks();  // the task may have changed files meanwhile
  std::lock_guard lock(table.mutex);
  table.Refresh();
  Task* t = table.Find(task);
  return t ? t->exitCode : std::nullopt;
}

void HoldUntilTaskEnds(TaskId task, std::shared_ptr<void> held) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  table.Refresh();
  Task* t = table.Find(task);
  if (t && t->running) t->heldUntilEnd = std::move(held);
}

int TaskProcessId(TaskId task) {
  auto& table = Table();
  ForgetScopedFileChecks();  // the task may have changed files meanwhile
  std::lock_guard lock(table.mutex);
  Task* t = table.Find(task);
  return t ? t->pid : 0;
}

void EndAllTasks(std::chrono::milliseconds grace) {
  Table().EndAll(grace);
  ForgetScopedFileChecks();  // the tasks may have changed files until they ended
}

}  // namespace vpm::platform
