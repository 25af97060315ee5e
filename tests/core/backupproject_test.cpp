// SPDX-License-Identifier: GPL-3.0-or-later
// Making backups through the main window's button and the BackUp Project dialog: where each goes,
// the rotation of three, what a backup holds, progress, and failures midway.
#include "backup/BackUpProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "backup/BackUpCount.h"
#include "controls/BackUpProject.h"
#include "controls/Main.h"
#include "platform/Faults.h"
#include "shell/Events.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Name -> bytes of the regular files directly in a native folder.
std::map<std::string, std::string> FilesIn(const std::string& native) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(native)) return files;
  for (const auto& e : fs::directory_iterator(native)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

bool HasSubfolders(const std::string& native) {
  for (const auto& e : fs::directory_iterator(native))
    if (e.is_directory()) return true;
  return false;
}

class BackUpProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prj = p.Write();
    ASSERT_TRUE(s.Open(prj)) << ::testing::PrintToString(s.Texts());
  }
  void TearDown() override { platform::SetFaultHook({}); }

  ValueFormView& Dialog() { return s.host.Form(forms::kBackUpProject); }

  // Clicks the main window's button and OK in the dialog; returns the path the dialog showed.
  std::string BackUp() {
    std::string shownPath;
    s.host.onShow[forms::kBackUpProject] = [&](ValueFormView& f) {
      shownPath = f.Text(ctl::BackUpProject::txtBackUpProjectPath);
      f.Click(ctl::BackUpProject::OKButton);
    };
    s.Main().Click(ctl::Main::btnBackUpProject);
    return shownPath;
  }

  // Marks the project with a generation so that each backup can be told apart.
  void Generation(int n) { dir.Write("Dune/Notes.txt", "generation " + std::to_string(n)); }
  std::string GenerationIn(int k) { return dir.Read("Dune/Dune_Bak" + std::to_string(k) + "/Notes.txt"); }

  TempDir dir;
  ProjectFixture p{dir};
  ProjectSession s;
  std::string prj;
};

TEST_F(BackUpProjectTest, TheFirstBackUpGoesToBak1AndHoldsEveryProjectFile) {
  dir.Write("Dune/.hidden", "dot file");
  dir.Write("Dune/SubFolder/Inner.txt", "not copied");
  const auto project = FilesIn(p.FolderNative());
  EXPECT_EQ(s.Main().Caption(ctl::Main::lblBackUpTotal), "0");

  EXPECT_EQ(BackUp(), p.Win("_Bak1"));

  EXPECT_EQ(FilesIn(p.Native("_Bak1")), project);
  EXPECT_FALSE(HasSubfolders(p.Native("_Bak1")));
  EXPECT_EQ(s.state.BackUpCount, 1);
  EXPECT_EQ(s.Main().Caption(ctl::Main::lblBackUpTotal), "1");
  EXPECT_FALSE(Dialog().Visible(forms::kBackUpProject));
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());  // no completion message
  EXPECT_FALSE(fs::exists(p.Native("_Bak_InProgress")));
}

TEST_F(BackUpProjectTest, FourBackUpsKeepTheNewestThreeInOrder) {
  std::vector<std::string> shown;
  for (int n = 1; n <= 4; ++n) {
    Generation(n);
    shown.push_back(BackUp());
    // Backups are never copied into each other.
    for (int k = 1; k <= std::min(n, 3); ++k) EXPECT_FALSE(HasSubfolders(p.Native("_Bak" + std::to_string(k))));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{p.Win("_Bak1"), p.Win("_Bak2"), p.Win("_Bak3"), p.Win("_Bak3")}));
  EXPECT_EQ(GenerationIn(1), "generation 2");
  EXPECT_EQ(GenerationIn(2), "generation 3");
  EXPECT_EQ(GenerationIn(3), "generation 4");
  EXPECT_FALSE(fs::exists(p.Native("_Bak4")));
  EXPECT_FALSE(fs::exists(p.Native("_Bak_Dropped")));
  EXPECT_FALSE(fs::exists(p.Native("_Bak_InProgress")));
  EXPECT_EQ(s.Main().Caption(ctl::Main::lblBackUpTotal), "3");
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
}

TEST_F(BackUpProjectTest, AGapInTheRunIsFilledFirst) {
  dir.Write("Dune/Dune_Bak1/Notes.txt", "old one");
  dir.Write("Dune/Dune_Bak3/Notes.txt", "stray three");
  Generation(7);
  EXPECT_EQ(BackUp(), p.Win("_Bak2"));
  EXPECT_EQ(GenerationIn(1), "old one");
  EXPECT_EQ(GenerationIn(2), "generation 7");
  EXPECT_EQ(GenerationIn(3), "stray three");
  EXPECT_EQ(s.Main().Caption(ctl::Main::lblBackUpTotal), "3");
}

TEST_F(BackUpProjectTest, CancelMakesNoBackUp) {
  s.host.onShow[forms::kBackUpProject] = [](ValueFormView& f) { f.Click(ctl::BackUpProject::CancelButton); };
  s.Main().Click(ctl::Main::btnBackUpProject);
  EXPECT_FALSE(fs::exists(p.Native("_Bak1")));
  EXPECT_EQ(s.host.shown.back(), forms::kBackUpProject);
}

TEST_F(BackUpProjectTest, AnInterruptedBackUpsLeftoversAreClearedAndNeverCounted) {
  dir.Write("Dune/Dune_Bak_InProgress/Half.txt", "half");
  dir.Write("Dune/Dune_Bak_Dropped/Old.txt", "old");
  Generation(1);
  EXPECT_EQ(BackUp(), p.Win("_Bak1"));
  EXPECT_EQ(GenerationIn(1), "generation 1");
  EXPECT_FALSE(fs::exists(p.Native("_Bak1/Half.txt")));
  EXPECT_FALSE(fs::exists(p.Native("_Bak_InProgress")));
  EXPECT_FALSE(fs::exists(p.Native("_Bak_Dropped")));
}

// A copy that fails midway (a full disk, a file that cannot be read) makes no backup and leaves
// the three earlier ones as they were.
TEST_F(BackUpProjectTest, ACopyFailingMidwayKeepsTheEarlierBackUps) {
  struct Case {
    int error;
    const char* description;
  } cases[] = {{61, "Disk full"}, {70, "Permission denied"}};
  for (int n = 1; n <= 3; ++n) {
    Generation(n);
    BackUp();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    s.messages.messages.clear();
    Generation(9);
    const int error = c.error;
    platform::SetFaultHook([error](platform::FileOp op, const std::string& path) {
      return op == platform::FileOp::Copy && path.find("Dune.prj") != std::string::npos ? error : 0;
    });
    BackUp();
    platform::SetFaultHook({});
    ASSERT_EQ(s.Texts().size(), 1u);
    EXPECT_EQ(s.Texts()[0], "Unexpected error in BackUpProject \n\n " + std::to_string(c.error) + " - " +
                                c.description +
                                "\n\nThe backup stopped at Dune.prj.  No backup was made; the earlier backups are "
                                "as they were.");
    EXPECT_EQ(s.messages.messages[0].buttons, MsgButtons::OK);
    EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::None);
    EXPECT_FALSE(s.messages.messages[0].title.has_value());
    EXPECT_EQ(GenerationIn(1), "generation 1");
    EXPECT_EQ(GenerationIn(2), "generation 2");
    EXPECT_EQ(GenerationIn(3), "generation 3");
    EXPECT_FALSE(fs::exists(p.Native("_Bak_InProgress")));
    EXPECT_EQ(s.Main().Caption(ctl::Main::lblBackUpTotal), "3");
    EXPECT_TRUE(Dialog().Enabled(ctl::BackUpProject::OKButton));
    EXPECT_TRUE(Dialog().Enabled(ctl::BackUpProject::CancelButton));
  }
}

TEST_F(BackUpProjectTest, ARenameFailingDuringTheRotationPutsTheBackUpsBack) {
  for (int n = 1; n <= 3; ++n) {
    Generation(n);
    BackUp();
  }
  Generation(4);
  platform::SetFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Rename && path.size() >= 9 && path.substr(path.size() - 9) == "Dune_Bak3" ? 70 : 0;
  });
  BackUp();
  platform::SetFaultHook({});
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Unexpected error in BackUpProject \n\n 70 - Permission denied\n\nNo "
                                                "backup was made; the earlier backups are as they were."});
  EXPECT_EQ(GenerationIn(1), "generation 1");
  EXPECT_EQ(GenerationIn(2), "generation 2");
  EXPECT_EQ(GenerationIn(3), "generation 3");
  EXPECT_FALSE(fs::exists(p.Native("_Bak_Dropped")));
  EXPECT_FALSE(fs::exists(p.Native("_Bak_InProgress")));
}

TEST_F(BackUpProjectTest, TheOldestNotFullyRemovedIsReportedButTheNewBackUpStands) {
  for (int n = 1; n <= 3; ++n) {
    Generation(n);
    BackUp();
  }
  Generation(4);
  platform::SetFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::DeleteFolder && path.find("_Bak_Dropped") != std::string::npos ? 70 : 0;
  });
  BackUp();
  platform::SetFaultHook({});
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Unexpected error in BackUpProject \n\n 70 - Permission denied\n\nThe "
                                                "new backup is in " +
                                                p.Win("_Bak") +
                                                "3, but the oldest backup could not be removed "
                                                "completely from " +
                                                p.Win("_Bak_Dropped") + "."});
  EXPECT_EQ(GenerationIn(1), "generation 2");
  EXPECT_EQ(GenerationIn(2), "generation 3");
  EXPECT_EQ(GenerationIn(3), "generation 4");
  // The next backup clears what is left of it.
  Generation(5);
  s.messages.messages.clear();
  BackUp();
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  EXPECT_EQ(GenerationIn(3), "generation 5");
  EXPECT_FALSE(fs::exists(p.Native("_Bak_Dropped")));
}

TEST_F(BackUpProjectTest, AProjectFolderWithoutFilesHasNothingToBackUp) {
  s.state.ProjectFolder = dir.Win("Empty");
  fs::create_directories(dir.Native("Empty"));
  s.state.BackUpBaseName = dir.Win("Empty") + "\\Empty_Bak";
  s.state.BackUpCount = 0;
  s.state.NextBackUp = 1;
  EXPECT_FALSE(BackUpProject(s.state));
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Unexpected error in BackUpProject \n\n 53 - File not found\n\nNo "
                                                "backup was made; the earlier backups are as they were."});
  EXPECT_FALSE(fs::exists(dir.Native("Empty/Empty_Bak1")));
}

// A long backup shows its progress in the dialog and lets the windows take events meanwhile,
// with both buttons disabled and the dialog refusing to close.
TEST_F(BackUpProjectTest, ProgressIsShownWhileTheWindowTakesEvents) {
  for (int i = 0; i < 40; ++i) dir.Write("Dune/Texture" + std::to_string(i) + ".tga", std::string(1000, 'x'));
  const int total = static_cast<int>(FilesIn(p.FolderNative()).size());
  std::vector<std::string> captions;
  bool buttonsOff = true, closable = false;
  s.host.onDoEvents = [&] {
    captions.push_back(Dialog().Caption(ctl::BackUpProject::lblBackUpProgress));
    buttonsOff = buttonsOff && !Dialog().Enabled(ctl::BackUpProject::OKButton) &&
                 !Dialog().Enabled(ctl::BackUpProject::CancelButton);
    closable = closable || QueryUnload(s.state, s.host, forms::kBackUpProject);
  };
  BackUp();
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions.front(), "Copying file 1 of " + std::to_string(total) + ": Dune.ini");
  EXPECT_EQ(captions.back(), "Copied " + std::to_string(total) + " files.");
  EXPECT_TRUE(buttonsOff);
  EXPECT_FALSE(closable);
  EXPECT_EQ(s.host.doEventsCalls, static_cast<int>(captions.size()));
  EXPECT_EQ(Dialog().Caption(ctl::BackUpProject::lblBackUpProgress), "");
  EXPECT_TRUE(Dialog().Enabled(ctl::BackUpProject::OKButton));
  EXPECT_EQ(FilesIn(p.Native("_Bak1")).size(), static_cast<size_t>(total));
}

}  // namespace
