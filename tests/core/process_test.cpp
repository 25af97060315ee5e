// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/WinPath.h"
#include "runtime/RuntimeError.h"
#include "runtime/Services.h"
#include "support/TempDir.h"

using namespace vpm::platform;
using namespace std::chrono_literals;

namespace {

// Waits (polling, as the program's timers do) until the condition holds or 10 s have passed.
bool WaitUntil(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

std::string Sh() { return *ToWindows("/bin/sh"); }

// Starts /bin/sh with a test script.
TaskId StartScript(const std::string& script, const std::string& winFolder = "") {
  return StartTask(Sh(), {"-c", script}, winFolder);
}

std::optional<std::string> TitleOf(TaskId task) {
  for (const auto& w : TaskWindows())
    if (w.task == task) return w.title;
  return std::nullopt;
}

// A process that no longer exists, or that only remains as someone else's zombie.
bool ProcessGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Our own child that has been reaped: the system knows no such child of ours any more.
bool Reaped(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD; }

pid_t ReadPid(const vpm::test::TempDir& tmp, const std::string& name) {
  std::string text = tmp.Read(name);
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

int RuntimeErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vpm::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }
  // Puts a program of ours first on PATH.
  void AddProgram(const std::string& name, const std::string& script) {
    std::string path = tmp_.Write("bin/" + name, script);
    chmod(path.c_str(), 0755);
    setenv("PATH", (tmp_.Native("bin") + ":" + savedPath_).c_str(), 1);
  }

  vpm::test::TempDir tmp_;
  std::string savedPath_;
  vpm::ScopedServices services_;
};

}  // namespace

TEST_F(ProcessTest, TitleIsTheFirstLineAndEnterLetsTheProgramGoOn) {
  const std::string out = tmp_.Native("answer.txt");
  TaskId task = StartScript("printf 'ColorMapper and TextureMap processor 1.0\\r\\nsecond line\\n'; read x; "
                            "echo \"got:$x\" > '" + out + "'; exit 3");
  ASSERT_GT(task, 0);
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
  EXPECT_EQ(*TitleOf(task), "ColorMapper and TextureMap processor 1.0");
  EXPECT_TRUE(TaskRunning(task));
  EXPECT_FALSE(tmp_.Exists("answer.txt"));  // still waiting at its prompt

  EXPECT_TRUE(ActivateTask(task));
  EXPECT_TRUE(SendKeys("{ENTER}"));
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
  EXPECT_EQ(tmp_.Read("answer.txt"), "got:\n");
  EXPECT_EQ(TaskExitCode(task), 3);
  EXPECT_FALSE(TitleOf(task).has_value());  // an ended program has no window
  EXPECT_TRUE(Reaped(TaskProcessId(task)));
  // An ended task can be neither activated, nor sent keys, nor closed.
  EXPECT_FALSE(ActivateTask(task));
  EXPECT_FALSE(SendEnter(task));
  EXPECT_FALSE(CloseTask(task));
}

TEST_F(ProcessTest, SendKeysWritesTextAndLineEndsToTheActiveTask) {
  const std::string out = tmp_.Native("keys.txt");
  TaskId task = StartScript("echo T; read a; read b; printf '%s|%s' \"$a\" \"$b\" > '" + out + "'");
  ASSERT_TRUE(ActivateTask(task));
  EXPECT_FALSE(SendKeys("{F1}"));       // a key we cannot type is refused, nothing is written
  EXPECT_TRUE(SendKeys("ab~cd{enter}"));  // "~" and "{ENTER}" (any case) are line ends
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
  EXPECT_EQ(tmp_.Read("keys.txt"), "ab|cd");
  EXPECT_FALSE(SendKeys("{ENTER}"));  // the active task has ended
}

TEST_F(ProcessTest, SendEnterReachesOnlyItsOwnTask) {
  TaskId first = StartScript("echo first; read x; echo one > '" + tmp_.Native("1") + "'");
  TaskId second = StartScript("echo second; read x; echo two > '" + tmp_.Native("2") + "'");
  ASSERT_NE(first, second);
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(first) && TitleOf(second); }));
  std::vector<std::string> titles;
  for (const auto& w : TaskWindows())
    if (w.task == first || w.task == second) titles.push_back(w.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"first", "second"}));  // in start order

  EXPECT_TRUE(SendEnter(second));
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(second); }));
  EXPECT_TRUE(TaskRunning(first));
  EXPECT_FALSE(tmp_.Exists("1"));
  EXPECT_TRUE(CloseTask(first));
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(first); }));
}

TEST_F(ProcessTest, CloseEndsAProgramThatWaitsForItsInput) {
  // cat ends at the end of its input; SIGTERM would end it too.
  TaskId task = StartTask(*ToWindows("/bin/cat"));
  ASSERT_TRUE(TaskRunning(task));
  const pid_t pid = TaskProcessId(task);
  EXPECT_TRUE(CloseTask(task));
  // Asking again is harmless; cat may have ended already, when the answer is false.
  CloseTask(task);
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
  EXPECT_NE(TaskExitCode(task), 128 + SIGKILL);
  EXPECT_TRUE(Reaped(pid));
}

TEST_F(ProcessTest, ProgramEndingOnItsOwnIsReapedWithoutBeingAsked) {
  TaskId task = StartScript("exit 7");
  const pid_t pid = TaskProcessId(task);
  // The monitor reaps it; nobody calls into the layer meanwhile.
  ASSERT_TRUE(WaitUntil([&] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    return !stat;
  }));
  EXPECT_EQ(TaskExitCode(task), 7);
}

TEST_F(ProcessTest, ProgramIgnoringTheCloseRequestIsKilledWithItsChildren) {
  services_->closeGrace = 200ms;
  // The shell ignores SIGTERM and its end of input, and leaves a child of its own running.
  TaskId task = StartScript("trap '' TERM; sleep 1000 & echo $! > '" + tmp_.Native("child.pid") +
                            "'; echo stubborn; while :; do sleep 0.05; done");
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
  const pid_t pid = TaskProcessId(task);
  const pid_t child = ReadPid(tmp_, "child.pid");
  ASSERT_GT(child, 0);
  ASSERT_FALSE(ProcessGone(child));

  ASSERT_TRUE(CloseTask(task));
  EXPECT_TRUE(CloseTask(task));  // asking twice while it runs is harmless
  EXPECT_TRUE(TaskRunning(task));
  EXPECT_FALSE(TitleOf(task).has_value()) << "a window asked to close is no longer listed";
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
  EXPECT_EQ(TaskExitCode(task), 128 + SIGKILL);
  EXPECT_TRUE(Reaped(pid));
  EXPECT_TRUE(WaitUntil([&] { return ProcessGone(child); }));
}

TEST_F(ProcessTest, ChildrenLeftBehindByAnEndedProgramAreEnded) {
  TaskId task = StartScript("sleep 1000 & echo $! > '" + tmp_.Native("child.pid") + "'; echo x; exit 0");
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
  const pid_t child = ReadPid(tmp_, "child.pid");
  ASSERT_GT(child, 0);
  EXPECT_TRUE(WaitUntil([&] { return ProcessGone(child); }));
}

TEST_F(ProcessTest, ProgramThatPrintsMuchDoesNotStallOnItsOutput) {
  // Far more than a pipe holds, before the prompt: the layer reads it all away.
  TaskId task = StartScript("echo Title; head -c 3000000 /dev/zero; read x; echo ok > '" +
                            tmp_.Native("done") + "'");
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
  EXPECT_EQ(*TitleOf(task), "Title");
  ASSERT_TRUE(WaitUntil([&] { return SendEnter(task) || !TaskRunning(task); }));
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
  EXPECT_EQ(tmp_.Read("done"), "ok\n");
}

TEST_F(ProcessTest, TitleWithoutLineEndCountsOnceTheOutputIsClosed) {
  TaskId task = StartScript("printf 'half'; sleep 0.2; printf ' title'; exec 1>&-; read x");
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
  EXPECT_EQ(*TitleOf(task), "half title");
  EXPECT_TRUE(CloseTask(task));
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
}

TEST_F(ProcessTest, WritingToAProgramThatClosedItsInputFailsQuietly) {
  TaskId task = StartScript("exec 0<&-; echo T; sleep 1000");
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
  EXPECT_FALSE(SendEnter(task));  // EPIPE, and no SIGPIPE ends the test program
  EXPECT_TRUE(CloseTask(task));
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
}

TEST_F(ProcessTest, RunsInTheGivenFolderWithItsArgumentsAsTheyStand) {
  tmp_.Write("work dir/x", "");
  // The arguments after the script never meet a shell of their own.
  TaskId task = StartTask(Sh(), {"-c", "printf '%s|%s|%s\\n' \"$(pwd)\" \"$1\" \"$2\"; read x", "sh", "$(id) ; `id`", "a b"},
                          tmp_.Win("work dir"));
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
  EXPECT_EQ(*TitleOf(task), tmp_.Native("work dir") + "|$(id) ; `id`|a b");
  CloseTask(task);
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
}

TEST_F(ProcessTest, PeFileRunsUnderWineAndOtherFilesRunThemselves) {
  AddProgram("wine", "#!/bin/sh\necho \"wine:$1:$2\"\nexec cat > /dev/null\n");
  tmp_.Write("Tools/makecmp.exe", std::string("MZ\x90\0\x03", 5));
  std::string script = tmp_.Write("Tools/native.exe", "#!/bin/sh\necho \"native:$1\"\nexec cat > /dev/null\n");
  chmod(script.c_str(), 0755);

  TaskId pe = StartTask(tmp_.Win("tools\\MAKECMP.EXE"), {"-x"});  // found without regard to case
  TaskId native = StartTask(tmp_.Win("Tools\\native.exe"), {"-y"});
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(pe) && TitleOf(native); }));
  EXPECT_EQ(*TitleOf(pe), "wine:" + tmp_.Native("Tools/makecmp.exe") + ":-x");
  EXPECT_EQ(*TitleOf(native), "native:-y");
  CloseTask(pe);
  CloseTask(native);
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(pe) && !TaskRunning(native); }));
}

TEST_F(ProcessTest, FailuresToStartAreTheRuntimeErrors) {
  tmp_.Write("Tools/app.exe", "MZ");
  tmp_.Write("Tools/data.txt", "not a program");
  setenv("PATH", tmp_.Native("nothing-here").c_str(), 1);  // no wine installed
  struct Case {
    std::string program, folder;
    int error;
  } cases[] = {
      {tmp_.Win("Tools\\missing.exe"), "", 53},
      {tmp_.Win("No Folder\\missing.exe"), "", 76},
      {tmp_.Win("Tools\\data.txt"), "", 70},  // no execute permission
      {tmp_.Win("Tools\\app.exe"), "", 5},    // a PE file without wine
      {Sh(), tmp_.Win("No Folder"), 76},      // working folder missing
      {"Q:\\unmapped\\tool.exe", "", 76},     // a drive that maps nowhere
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(RuntimeErrorOf([&] { StartTask(c.program, {}, c.folder); }), c.error);
  }
}

TEST_F(ProcessTest, UnknownTasksAreNeverRunning) {
  EXPECT_FALSE(TaskRunning(0));
  EXPECT_FALSE(ActivateTask(987654));
  EXPECT_FALSE(SendEnter(987654));
  EXPECT_FALSE(CloseTask(987654));
  EXPECT_EQ(TaskExitCode(987654), std::nullopt);
  EXPECT_EQ(TaskProcessId(987654), 0);
}

// The owner's end: a task that ignores SIGTERM must not survive the program, whether the program
// exits normally (0) or is killed (1). Each case runs in a fresh copy of the test program, which
// finds the pid file through the environment.
class ProcessOwnerEndTest : public ::testing::TestWithParam<int> {};

TEST_P(ProcessOwnerEndTest, NoTaskOutlivesTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr const char* kVar = "VPM_PROCESS_TEST_PIDFILE";
  std::optional<vpm::test::TempDir> tmp;
  std::string pidFile;
  if (const char* shared = std::getenv(kVar)) {
    pidFile = shared;
  } else {
    tmp.emplace();
    pidFile = tmp->Native("task.pid");
    setenv(kVar, pidFile.c_str(), 1);
  }
  const int how = GetParam();
  auto endedAsPlanned = [how](int status) {
    return how == 0 ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                    : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  };
  EXPECT_EXIT(
      {
        TaskId task = StartScript("trap '' TERM; echo $$ > '" + pidFile + ".tmp'; mv '" + pidFile + ".tmp' '" +
                                  pidFile + "'; while :; do sleep 0.05; done");
        WaitUntil([&] { return TaskRunning(task) && access(pidFile.c_str(), F_OK) == 0; });
        if (how == 0) std::exit(0);
        raise(SIGKILL);
      },
      endedAsPlanned, "");
  unsetenv(kVar);
  std::ifstream in(pidFile);
  pid_t pid = 0;
  in >> pid;
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(WaitUntil([&] { return ProcessGone(pid); }));
}

INSTANTIATE_TEST_SUITE_P(ExitAndKill, ProcessOwnerEndTest, ::testing::Values(0, 1));

// A child forked after a program was started (as any later launch does) ends through exit() at
// once, and the program stays with the process that started it: the child has no monitor thread
// to wait for, and the program is not its to end.
namespace {
// Set in the forked child: the parent's threads are not in it, so what they hold would read as
// leaked to the sanitizer build's leak checker, which would then change the child's exit status.
bool gForkedChild = false;
}  // namespace

// The leak checker's own switch (looked up by the sanitizer runtime; never called otherwise).
extern "C" int __lsan_is_turned_off() {
  return gForkedChild ? 1 : 0;
}

TEST_F(ProcessTest, AChildForkedAfterAStartEndsAndLeavesTheProgramRunning) {
  const TaskId task = StartScript("cat");
  ASSERT_TRUE(TaskRunning(task));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    gForkedChild = true;
    std::exit(0);
  }
  int status = -1;
  const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  ASSERT_TRUE(ended) << "the forked child did not end";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::this_thread::sleep_for(100ms);  // a SIGTERM the child sent would have ended cat by now
  EXPECT_TRUE(TaskRunning(task));
  EXPECT_FALSE(ProcessGone(TaskProcessId(task)));
  ASSERT_TRUE(CloseTask(task));
  EXPECT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
}
