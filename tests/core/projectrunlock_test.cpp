// SPDX-License-Identifier: GPL-3.0-or-later
// One run at a time on a project folder: another process that processes the folder's project
// stops a second run (in a window and in `vpm process`) with a message naming the project and
// without touching a file, and a lock left by a process that died never blocks.
#include "project/ProjectRunLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "controls/Main.h"
#include "headless/ProcessCommand.h"
#include "platform/FolderLock.h"
#include "runtime/RuntimeError.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Another process holding the lock of a folder, as a run of the program does while it processes.
class OtherRun {
 public:
  explicit OtherRun(const std::string& nativeFolder) {
    const std::string lockFile = nativeFolder + "/" + platform::kFolderLockName;
    int ready[2], hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
      const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
      (void)!write(ready[1], &ok, 1);
      char c;
      (void)!read(hold[0], &c, 1);  // until the test ends it
      _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    hold_ = hold[1];
    char ok = '0';
    locked_ = read(ready[0], &ok, 1) == 1 && ok == '1';
    close(ready[0]);
  }
  ~OtherRun() { Kill(); }
  bool Locked() const { return locked_; }
  // Dies the hard way: no chance to remove or unlock anything.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(hold_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
  bool locked_ = false;
};

// Every file of the project folder with its bytes (the lock file aside).
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (!e.is_regular_file() || e.path().filename() == platform::kFolderLockName) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const auto& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

ProjectFixture& SoundProject(ProjectFixture& p) {
  p.Models(3, "Rock.slt,Hay.x,Rock.slt").StaticSound(1, "crowd1");
  return p;
}

TEST(ProjectRunLock, AnotherRunStopsProcessingAndOpeningUntilItEnds) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir);
  const std::string prj = SoundProject(p).Write();
  ASSERT_TRUE(s.Open(prj));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  const auto before = Files(p.FolderNative());
  s.messages.messages.clear();

  OtherRun other(p.FolderNative());
  ASSERT_TRUE(other.Locked());
  s.Process();
  ASSERT_EQ(s.messages.messages.size(), 1u) << ::testing::PrintToString(s.Texts());
  const Message& m = s.messages.messages[0];
  EXPECT_NE(m.text.find("The project " + s.state.ProjectName + kProjectBusyMark), std::string::npos) << m.text;
  EXPECT_NE(m.text.find(p.FolderWin()), std::string::npos) << m.text;
  EXPECT_EQ(m.icon, MsgIcon::Exclamation);
  EXPECT_TRUE(Files(p.FolderNative()) == before) << "nothing was written, removed or left behind";
  EXPECT_TRUE(s.Main().Enabled(ctl::Main::btnProcess)) << "the project stays open for a later try";

  {
    ProgramSession second(dir, {"RunFileChecker=0"});
    EXPECT_FALSE(second.Open(prj)) << "a project another run processes is not opened";
    EXPECT_TRUE(Contains(second.Texts(), kProjectBusyMark)) << ::testing::PrintToString(second.Texts());
    EXPECT_TRUE(Files(p.FolderNative()) == before);
  }

  other.Kill();
  ASSERT_TRUE(fs::exists(p.FolderNative() + "/" + platform::kFolderLockName)) << "the dead run's lock file stays";
  s.messages.messages.clear();
  s.Process();
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"VPM Processing Complete!"}) << "a dead run's lock never blocks";
  EXPECT_TRUE(platform::FolderLock::TryTake(p.FolderWin())) << "the lock ends with the run";
}

TEST(ProjectRunLock, TheCommandRefusesASecondRunWithExit1) {
  TempDir dir;
  dir.Write("Game/MCM2.exe", "");
  fs::create_directories(dir.Native("Editor/UserModels"));
  test::RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
  test::WriteUserRegistry({{"Software\\Velloran Project Manager\\Settings", "RunFileChecker", "0"}});
  ProjectFixture p(dir);
  SoundProject(p).Write();
  const auto before = Files(p.FolderNative());
  std::ostringstream out, err;
  {
    OtherRun other(p.FolderNative());
    ASSERT_TRUE(other.Locked());
    EXPECT_EQ(RunProcessCommand({p.Native(".prj"), "--no-textures"}, out, err), 1);
    EXPECT_EQ(err.str().rfind("warning: The project " + p.Name() + kProjectBusyMark, 0), 0u) << err.str();
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(Files(p.FolderNative()) == before);
  }
  out.str("");
  err.str("");
  EXPECT_EQ(RunProcessCommand({p.Native(".prj"), "--no-textures"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "VPM Processing Complete!\n");
  test::WriteMachineRegistry({});
  test::WriteUserRegistry({});
}

// A run killed midway leaves its hidden temporary (a whole copy of a project file) behind; the
// next run on the folder removes it. A fresh one (another process may be writing it) and files of
// other names stay.
TEST(ProjectRunLock, TheNextRunRemovesTheTemporariesOfADeadRun) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir);
  const std::string prj = SoundProject(p).Write();
  ASSERT_TRUE(s.Open(prj));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.messages.messages.clear();
  struct Case {
    const char* name;
    bool old, stays;
  } cases[] = {{".vpm-tmp-a1B2c3", true, false},
               {".vpm-tmp-ZZZZZZ", true, false},
               {".vpm-tmp-x9y8z7", false, true},
               {".vpm-tmp-abc", true, true},
               {".vpm-tmp-abcdefg", true, true},
               {"vpm-tmp-abcdef", true, true},
               {".vpm-tmp-ab.def", true, true},
               {"Dune_Sound.ini.vpm-tmp-Q1w2E3", true, false},
               {"Dune_Sound.ini.vpm-tmp-Q1w2E", true, true}};
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Case& c : cases) {
    dir.Write(p.Name() + "/" + c.name, "[SceneInfo]\r\nSceneName=\"copy\"\r\n");
    if (c.old) fs::last_write_time(p.FolderNative() + "/" + c.name, hourAgo);
  }
  s.Process();
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"VPM Processing Complete!"});
  for (const Case& c : cases) EXPECT_EQ(fs::exists(p.FolderNative() + "/" + c.name), c.stays) << c.name;
}

TEST(FolderLock, OneHolderAtATimeInOneProcessToo) {
  TempDir dir;
  fs::create_directories(dir.Native("T"));
  EXPECT_FALSE(platform::FolderLock::IsHeld(dir.Win("T")));
  auto first = platform::FolderLock::TryTake(dir.Win("T"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(platform::FolderLock::IsHeld(dir.Win("T")));
  EXPECT_FALSE(platform::FolderLock::TryTake(dir.Win("T")));
  first.reset();
  EXPECT_FALSE(platform::FolderLock::IsHeld(dir.Win("T")));
  EXPECT_TRUE(platform::FolderLock::TryTake(dir.Win("T")));
  EXPECT_THROW(platform::FolderLock::TryTake(dir.Win("Missing")), RuntimeError);
}

}  // namespace
