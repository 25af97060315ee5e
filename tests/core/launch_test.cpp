// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/WinPath.h"
#include "support/TempDir.h"

using namespace vpm::platform;

namespace {

struct Started {
  std::vector<std::string> argv;
  std::string folder;
};

// PATH holds only our own "wine" and "xdg-open"; the starter records instead of starting.
class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    for (const char* name : {"wine", "xdg-open"}) AddProgram(name, "#!/bin/sh\nexit 0\n");
    setenv("PATH", (tmp_.Native("bin") + ":" + tmp_.Native("missing-dir") + ":relative").c_str(), 1);
    SetStarter([this](const std::vector<std::string>& argv, const std::string& folder) {
      started_.push_back({argv, folder});
      return starterAnswer_;
    });
    tmp_.Write("Game Folder/MCM2.exe", "MZ");
    tmp_.Write("Project/Dune_Changes.txt", "log");
    tmp_.Write("vpm_Help.html", "<html>");
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    SetStarter({});
  }
  void AddProgram(const std::string& name, const std::string& script) {
    std::string path = tmp_.Write("bin/" + name, script);
    chmod(path.c_str(), 0755);
  }

  vpm::test::TempDir tmp_;
  std::string savedPath_;
  std::vector<Started> started_;
  StartOutcome starterAnswer_ = StartOutcome::Started;
};

}  // namespace

TEST_F(LaunchTest, EachKindOfFileGoesToItsProgram) {
  const std::string wine = tmp_.Native("bin/wine"), xdg = tmp_.Native("bin/xdg-open");
  const std::string log = tmp_.Native("Project/Dune_Changes.txt");
  struct Case {
    std::string file, parameters, folder;
    std::vector<std::string> argv;
    std::string nativeFolder;
  } cases[] = {
      {tmp_.Win("game folder\\mcm2.EXE"),
       "",
       tmp_.Win("Game Folder"),
       {wine, tmp_.Native("Game Folder/MCM2.exe")},
       tmp_.Native("Game Folder")},
      {tmp_.Win("Game Folder\\MCM2.exe"),
       "-w \"two words\" x\\\"y \xE9",
       tmp_.Win("Project"),
       {wine, tmp_.Native("Game Folder/MCM2.exe"), "-w", "two words", "x\"y", "\xC3\xA9"},
       tmp_.Native("Project")},
      // The parameters never meet a shell: metacharacters arrive as plain arguments.
      {tmp_.Win("Game Folder\\MCM2.exe"),
       "; rm -rf ~ $(id) `id` | &",
       tmp_.Win(),
       {wine, tmp_.Native("Game Folder/MCM2.exe"), ";", "rm", "-rf", "~", "$(id)", "`id`", "|", "&"},
       tmp_.Native()},
      {"Notepad.exe", tmp_.Win("Project\\Dune_Changes.txt"), tmp_.Win("Project"), {xdg, log}, tmp_.Native("Project")},
      {"C:\\WINDOWS\\NOTEPAD.EXE",
       "\"" + tmp_.Win("project\\dune_changes.TXT") + "\"",
       tmp_.Win(),
       {xdg, log},
       tmp_.Native()},
      {tmp_.Win("VPM_Help.html"), "", "", {xdg, tmp_.Native("vpm_Help.html")}, *ToNative(CurDir())},
  };
  for (const auto& c : cases) {
    started_.clear();
    EXPECT_GT(ShellOpen(c.file, c.parameters, c.folder), 32) << c.file;
    ASSERT_EQ(started_.size(), 1u) << c.file;
    EXPECT_EQ(started_[0].argv, c.argv) << c.file;
    EXPECT_EQ(started_[0].folder, c.nativeFolder) << c.file;
    EXPECT_EQ(ShellOpenCommand(c.file, c.parameters), c.argv) << c.file;
  }
}

TEST_F(LaunchTest, FailuresAreReportedAsShellExecuteDoes) {
  tmp_.Write("plain-file", "x");
  struct Case {
    std::string file, parameters, folder;
    long result;
  } cases[] = {
      {tmp_.Win("Game Folder\\Missing.exe"), "", "", 2},
      {tmp_.Win("No Folder\\MCM2.exe"), "", "", 3},
      {"Q:\\Games\\MCM2.exe", "", "", 3},
      {"\\\\server\\share\\MCM2.exe", "", "", 3},
      {"", "", "", 2},
      {tmp_.Win("Game Folder\\MCM2.exe"), "", tmp_.Win("No Folder"), 3},
      {tmp_.Win("Game Folder\\MCM2.exe"), "", tmp_.Win("plain-file"), 3},
      {tmp_.Win("Game Folder\\MCM2.exe"), "", "Q:\\", 3},
      {"Notepad.exe", tmp_.Win("Project\\Missing.txt"), "", 2},
      {"Notepad.exe", "", "", 2},
      {"Notepad.exe", "Q:\\x.txt", "", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellOpen(c.file, c.parameters, c.folder), c.result) << c.file << c.parameters;
  EXPECT_TRUE(started_.empty());
  starterAnswer_ = StartOutcome::NotStarted;
  EXPECT_EQ(ShellOpen(tmp_.Win("Game Folder\\MCM2.exe"), "", ""), 31);
  EXPECT_EQ(ShellOpen(tmp_.Win("vpm_Help.html"), "", ""), 31);
  // Started, but ended unsuccessfully at once: wine could not run the file, the opener gave up.
  starterAnswer_ = StartOutcome::Failed;
  EXPECT_EQ(ShellOpen(tmp_.Win("Game Folder\\MCM2.exe"), "", ""), 11);
  EXPECT_EQ(ShellOpen(tmp_.Win("vpm_Help.html"), "", ""), 31);
  EXPECT_EQ(ShellOpen("Notepad.exe", tmp_.Win("Project\\Dune_Changes.txt"), ""), 31);
}

TEST_F(LaunchTest, WithoutWineOrXdgOpenNothingStarts) {
  setenv("PATH", tmp_.Native("missing-dir").c_str(), 1);
  EXPECT_EQ(ShellOpen(tmp_.Win("Game Folder\\MCM2.exe"), "", ""), 31);
  EXPECT_EQ(ShellOpen(tmp_.Win("vpm_Help.html"), "", ""), 31);
  EXPECT_EQ(ShellOpen("Notepad.exe", tmp_.Win("Project\\Dune_Changes.txt"), ""), 31);
  EXPECT_TRUE(ShellOpenCommand(tmp_.Win("Game Folder\\MCM2.exe"), "").empty());
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(FindProgram("wine"), "");
  setenv("PATH", savedPath_.c_str(), 1);
  EXPECT_EQ(FindProgram("sh").empty(), false);
}

TEST_F(LaunchTest, TheRealStarterRunsTheProgramDetachedAndLeavesNoZombie) {
  SetStarter({});
  setenv("PATH", (tmp_.Native("bin") + ":" + savedPath_).c_str(), 1);  // the script needs cut and mv
  const std::string out = tmp_.Native("started.txt");
  AddProgram("wine",
             "#!/bin/sh\n"
             "{ pwd; cut -d' ' -f6 /proc/$$/stat; printf '%s\\n' \"$@\"; } > '" +
                 out +
                 ".part'\n"
                 "mv '" +
                 out + ".part' '" + out + "'\n");
  EXPECT_GT(ShellOpen(tmp_.Win("Game Folder\\MCM2.exe"), "a \"b c\"", tmp_.Win("Project")), 32);
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // the intermediate child is already reaped
  EXPECT_EQ(errno, ECHILD);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!tmp_.Exists("started.txt") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string expectedSession = std::to_string(getsid(0));
  std::string text = tmp_.Read("started.txt");
  EXPECT_EQ(text.substr(0, text.find('\n')), tmp_.Native("Project"));
  std::string afterFolder = text.substr(text.find('\n') + 1);
  EXPECT_NE(afterFolder.substr(0, afterFolder.find('\n')), expectedSession);  // its own session
  EXPECT_EQ(afterFolder.substr(afterFolder.find('\n') + 1), tmp_.Native("Game Folder/MCM2.exe") + "\na\nb c\n");

  // A program that cannot be executed, or a working folder that went away, is a failure.
  Starter real = SetStarter({});
  EXPECT_EQ(real({tmp_.Native("Project/Dune_Changes.txt")}, tmp_.Native()), StartOutcome::NotStarted);
  EXPECT_EQ(real({"/bin/true"}, tmp_.Native("gone")), StartOutcome::NotStarted);
  EXPECT_EQ(real({"/bin/true"}, tmp_.Native()), StartOutcome::Started);
  EXPECT_EQ(real({"/bin/false"}, tmp_.Native()), StartOutcome::Failed);
  EXPECT_EQ(real({}, tmp_.Native()), StartOutcome::NotStarted);
}

// The real starter with our own "xdg-open", "xdg-mime" and "wine" scripts: each one that fails,
// succeeds or keeps running, as a missing browser, an invalid program or a running game does.
TEST_F(LaunchTest, AnOpenerOrWineThatFailsIsReportedOneThatKeepsRunningIsLeftRunning) {
  SetStarter({});
  setenv("PATH", (tmp_.Native("bin") + ":" + savedPath_).c_str(), 1);
  const std::string help = tmp_.Win("vpm_Help.html"), game = tmp_.Win("Game Folder\\MCM2.exe");
  const std::string pidFile = tmp_.Native("running.pid");
  AddProgram("xdg-mime", "#!/bin/sh\nexit 1\n");  // the desktop's file types cannot be asked: xdg-open decides
  const std::string fails = "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
  const std::string succeeds = "#!/bin/sh\nexit 0\n";
  const std::string lingers =
      "#!/bin/sh\necho $$ > '" + pidFile + ".part'\nmv '" + pidFile + ".part' '" + pidFile + "'\nexec sleep 30\n";
  const std::string badExe = "#!/bin/sh\necho \"wine: Bad EXE format for $1.\" >&2\nexit 1\n";
  const std::string crashes = "#!/bin/sh\nkill -SEGV $$\n";
  struct Case {
    const char* name;
    std::string program, script, file, parameters;
    long result;
    bool keepsRunning;
  } cases[] = {
      {"no browser", "xdg-open", fails, help, "", 31, false},
      {"no text editor", "xdg-open", fails, "Notepad.exe", tmp_.Win("Project\\Dune_Changes.txt"), 31, false},
      {"browser opened", "xdg-open", succeeds, help, "", 42, false},
      {"browser keeps xdg-open running", "xdg-open", lingers, help, "", 42, true},
      {"not a valid program", "wine", badExe, game, "", 11, false},
      {"wine crashes", "wine", crashes, game, "", 11, false},
      {"game runs", "wine", lingers, game, "", 42, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddProgram(c.program, c.script);
    std::filesystem::remove(pidFile);
    const auto start = std::chrono::steady_clock::now();
    const long result = ShellOpen(c.file, c.parameters, "");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result > 32 ? 42 : result, c.result);
    EXPECT_LT(took, std::chrono::seconds(5));  // the wait is short, whatever the program does
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing of ours left to reap
    EXPECT_EQ(errno, ECHILD);
    if (!c.keepsRunning) continue;
    ASSERT_TRUE(tmp_.Exists("running.pid"));
    const pid_t running = std::stoi(tmp_.Read("running.pid"));
    EXPECT_EQ(kill(running, 0), 0);  // still running, detached from us
    EXPECT_NE(getsid(running), getsid(0));
    kill(running, SIGKILL);
  }
}

// The desktop's file-type table: an opener is started only for a type that has a program.
TEST_F(LaunchTest, AFileTypeWithoutAProgramIsNotHandedToTheOpener) {
  SetStarter({});
  const std::string marker = tmp_.Native("opener-started");
  AddProgram("xdg-open", "#!/bin/sh\n: > '" + marker + "'\n");
  const char* browser = std::getenv("BROWSER");
  const std::string savedBrowser = browser ? browser : "";
  unsetenv("BROWSER");
  struct Case {
    const char* name;
    std::string xdgMime;  // "" = not installed
    std::string browser;
    long result;
  } cases[] = {
      {"no program for text/html", "case \"$2\" in filetype) echo 'text/html';; default) echo;; esac", "", 31},
      {"a program for text/html", "case \"$2\" in filetype) echo 'text/html';; default) echo firefox.desktop;; esac",
       "", 42},
      {"BROWSER set", "case \"$2\" in filetype) echo 'text/html';; default) echo;; esac", "firefox", 42},
      {"xdg-mime fails", "exit 2", "", 42},
      {"type unknown", "case \"$2\" in filetype) echo;; default) echo;; esac", "", 42},
      {"no xdg-mime", "", "", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(tmp_.Native("bin/xdg-mime"));
    if (!c.xdgMime.empty()) AddProgram("xdg-mime", "#!/bin/sh\n" + c.xdgMime + "\n");
    if (c.browser.empty())
      unsetenv("BROWSER");
    else
      setenv("BROWSER", c.browser.c_str(), 1);
    std::filesystem::remove(marker);
    const long result = ShellOpen(tmp_.Win("vpm_Help.html"), "", "");
    EXPECT_EQ(result > 32 ? 42 : result, c.result);
    EXPECT_EQ(std::filesystem::exists(marker), c.result == 42);
  }
  if (browser)
    setenv("BROWSER", savedBrowser.c_str(), 1);
  else
    unsetenv("BROWSER");
}

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  struct Case {
    std::string line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"\"\"", {""}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"a\\b\\\\c", {"a\\b\\\\c"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"C:\\Program Files\\x", {"C:\\Program", "Files\\x"}},
      {"\"C:\\Program Files\\\\\" next", {"C:\\Program Files\\", "next"}},
      {"\"unclosed quote", {"unclosed quote"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}
