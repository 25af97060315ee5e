// SPDX-License-Identifier: GPL-3.0-or-later
// One writer at a time on a project folder: another process that processes the folder's project
// stops a second run (in a window and in `vpm process`), a backup, a restore and the sound
// editors with a message naming the project and without touching a file; a lock left by a
// process that died never blocks; the lock never hangs, never leads outside the folder, never
// lets a run go on unlocked, and leaves no file in the folder.
#include "app/ProjectRunLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "controls/BackUpProject.h"
#include "controls/Main.h"
#include "controls/RestoreBackUp.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "headless/ProcessCommand.h"
#include "platform/FolderLock.h"
#include "platform/WinPath.h"
#include "support/OtherProcess.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/RegistryFixture.h"
#include "support/SoundSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Another process holding the lock of a project folder, as a run of the program does while it
// processes.
class OtherRun : public test::LockHeldElsewhere {
 public:
  explicit OtherRun(const std::string& nativeFolder) : LockHeldElsewhere(*platform::ToWindows(nativeFolder)) {}
};

// Every entry of a folder with its bytes ("<link> target", "<fifo>", "<folder>" for the others),
// the folders' files too.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    if (e.is_symlink()) {
      out[name] = "<link> " + fs::read_symlink(e.path()).string();
    } else if (e.is_fifo()) {
      out[name] = "<fifo>";
    } else if (e.is_directory()) {
      out[name] = "<folder>";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      out[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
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
  s.messages.messages.clear();
  s.Process();
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"VPM Processing Complete!"}) << "a dead run's lock never blocks";
  EXPECT_TRUE(platform::FolderLock::TryTake(p.FolderWin())) << "the lock ends with the run";
  EXPECT_FALSE(fs::exists(p.FolderNative() + "/" + platform::kFolderLockName)) << "the folder keeps no file of ours";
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
  EXPECT_THROW(platform::FolderLock::TryTake(dir.Win("Missing")), platform::FolderLockError);
  EXPECT_TRUE(fs::is_empty(dir.Native("T"))) << "the folder itself carries the lock";
}

// A `.vpm-lock` from a stranger's archive: a pipe, a link out of the folder, a folder. Locking the
// folder itself never opens it; where the lock file must be used (a folder the system cannot
// lock), it is opened without waiting and without following a link, and anything but a regular
// file stops the run before it writes. Each run is a child process, so a run that hangs fails.
TEST(ProjectRunLock, AStrangeLockFileNeitherHangsNorLeadsOutNorLetsARunGoOnUnlocked) {
  TempDir dir;
  dir.Write("Game/MCM2.exe", "");
  fs::create_directories(dir.Native("Editor/UserModels"));
  test::RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
  test::WriteUserRegistry({{"Software\\Velloran Project Manager\\Settings", "RunFileChecker", "0"}});
  const std::string outside = dir.Native("Victim/bashrc");
  struct Case {
    const char* what;
    std::function<void(const std::string& lockFile)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is not a regular file"},
      {"a link out of the folder", [&](const std::string& f) { fs::create_symlink(outside, f); }, "is a symbolic link"},
      {"a folder", [](const std::string& f) { fs::create_directory(f); }, "is a folder"},
  };
  for (const Case& c : cases) {
    for (const bool lockFile : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (lockFile ? ", the lock file in use" : ", the folder locked"));
      fs::remove_all(dir.Native("Dune"));
      fs::remove_all(dir.Native("Victim"));
      fs::create_directories(dir.Native("Victim"));
      ProjectFixture p(dir);
      SoundProject(p).Write();
      const std::string processed = p.Native(".prj");
      {
        // a run that opens the project once writes its Sound INI file; the second is compared
        std::ostringstream out, err;
        ASSERT_EQ(RunProcessCommand({processed, "--no-textures"}, out, err), 0) << err.str();
      }
      c.make(p.FolderNative() + "/" + platform::kFolderLockName);
      const auto before = Files(p.FolderNative());
      test::ChildProcess run([&](std::string& text) {
        std::optional<platform::ScopedFolderLockFile> byFile;
        if (lockFile) byFile.emplace();
        std::ostringstream out, err;
        const int code = RunProcessCommand({processed, "--no-textures"}, out, err);
        text = err.str();
        return code;
      });
      const test::ChildRun ended = run.Wait(60);
      ASSERT_NE(ended.exitCode, -1) << "the run hangs";
      EXPECT_FALSE(fs::exists(outside)) << "nothing is made outside the folder";
      if (lockFile) {
        EXPECT_EQ(ended.exitCode, 1);
        EXPECT_EQ(ended.output, "critical: The project " + p.Name() + kProjectUnlockableMark + "(in its folder " +
                                    p.FolderWin() + "): its lock file .vpm-lock " + c.reason +
                                    ".  Nothing was written.\n");
        EXPECT_TRUE(Files(p.FolderNative()) == before) << "nothing was written";
      } else {
        EXPECT_EQ(ended.exitCode, 0) << ended.output;
        EXPECT_EQ(Files(p.FolderNative()).count(platform::kFolderLockName), 1u) << "left as it was";
      }
    }
  }
  test::WriteMachineRegistry({});
  test::WriteUserRegistry({});
}

// Back up, Restore and the sound editors write project files: while another run processes the
// folder each of them is refused, and writes nothing.
TEST(ProjectRunLock, EveryWriterWaitsForTheRunThatHoldsTheFolder) {
  TempDir dir;
  ProjectFixture p(dir);
  p.SoundText(
      "[Sounds]\r\nNumStaticSounds=2\r\n\r\n[StaticSound1]\r\nSoundResourceFile=one\r\n\r\n"
      "[StaticSound2]\r\nSoundResourceFile=two\r\n");
  test::SoundSession s;
  ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
  dir.Write("Dune/Dune_Bak1/Dune.scn", "an older scene");
  struct Writer {
    const char* what;
    std::function<void()> act;
  };
  const Writer writers[] = {
      {"Back up",
       [&] {
         s.host.onShow[forms::kBackUpProject] = [](ValueFormView& f) { f.Click(ctl::BackUpProject::OKButton); };
         s.Main().Click(ctl::Main::btnBackUpProject);
       }},
      {"Restore",
       [&] {
         s.host.onShow[forms::kRestoreBackUp] = [](ValueFormView& f) {
           f.SetListIndex(ctl::RestoreBackUp::lstBackUpList, 0);
           f.Click(ctl::RestoreBackUp::OKButton);
         };
         s.Main().Click(ctl::Main::btnRestoreBackUp);
       }},
      {"a static sound saved",
       [&] {
         s.PressSoundOptions();
         s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
         s.Static().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "three");
         s.Static().Click(ctl::StaticSoundOptions::btnSave);
       }},
      {"a static sound deleted",
       [&] {
         s.PressSoundOptions();
         s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
         s.Static().Click(ctl::StaticSoundOptions::btnDeleteStaticSound);
       }},
  };
  OtherRun other(p.FolderNative());
  ASSERT_TRUE(other.Locked());
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    const auto before = Files(p.FolderNative());
    s.messages.messages.clear();
    w.act();
    EXPECT_TRUE(Contains(s.Texts(), "The project " + p.Name() + kProjectBusyMark))
        << ::testing::PrintToString(s.Texts());
    EXPECT_TRUE(Files(p.FolderNative()) == before) << "nothing was written";
  }
}

// A lock file an earlier version left (or one a folder that cannot be locked keeps) is the
// program's own: a backup does not take it along, and a restore never puts one over it.
TEST(ProjectRunLock, BackupsLeaveTheLockFileOut) {
  TempDir dir;
  ProjectFixture p(dir);
  test::ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
  dir.Write("Dune/.vpm-lock", "");
  s.host.onShow[forms::kBackUpProject] = [](ValueFormView& f) { f.Click(ctl::BackUpProject::OKButton); };
  s.Main().Click(ctl::Main::btnBackUpProject);
  ASSERT_TRUE(dir.Exists("Dune/Dune_Bak1/Dune.scn")) << ::testing::PrintToString(s.Texts());
  EXPECT_FALSE(dir.Exists("Dune/Dune_Bak1/.vpm-lock"));

  fs::remove(dir.Native("Dune/.vpm-lock"));
  dir.Write("Dune/Dune_Bak1/.vpm-lock", "a backup made by an earlier version");
  s.host.onShow[forms::kRestoreBackUp] = [](ValueFormView& f) {
    f.SetListIndex(ctl::RestoreBackUp::lstBackUpList, 0);
    f.Click(ctl::RestoreBackUp::OKButton);
  };
  s.Main().Click(ctl::Main::btnRestoreBackUp);
  EXPECT_TRUE(Contains(s.Texts(), "Restore Complete!")) << ::testing::PrintToString(s.Texts());
  EXPECT_FALSE(dir.Exists("Dune/.vpm-lock"));
}

}  // namespace
