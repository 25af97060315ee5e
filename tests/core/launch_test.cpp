#include "platform/Launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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
  bool starterAnswer_ = true;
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
  starterAnswer_ = false;
  EXPECT_EQ(ShellOpen(tmp_.Win("Game Folder\\MCM2.exe"), "", ""), 31);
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
  EXPECT_FALSE(real({tmp_.Native("Project/Dune_Changes.txt")}, tmp_.Native()));
  EXPECT_FALSE(real({"/bin/true"}, tmp_.Native("gone")));
  EXPECT_TRUE(real({"/bin/true"}, tmp_.Native()));
  EXPECT_FALSE(real({}, tmp_.Native()));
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
