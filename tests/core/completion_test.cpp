// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run (Command2): copy-back of texture results, the report, the settings that
// decide what is deleted, logged and shown, and the window reset.
#include "processing/Completion.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/Main.h"
#include "platform/FileSystem.h"
#include "project/ReadOnlyFiles.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

using Strings = std::vector<std::string>;

TEST(Completion, WithoutTheLogNothingIsLoggedOrShown) {
  TempDir dir;
  ProgramSession s(dir, {"GenerateLogFile=0", "ViewChanges=1", "RunFileChecker=0"});
  ProjectFixture p(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::chkViewChanges));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  EXPECT_EQ(s.Texts().back(), "VPM Processing Complete!");
  EXPECT_FALSE(dir.Exists("Dune/Dune_Changes.txt"));
  EXPECT_TRUE(s.logsShown.empty());
}

TEST(Completion, WithoutTheLogTheErrorReportIsShort) {
  TempDir dir;
  ProgramSession s(dir, {"GenerateLogFile=0", "RunFileChecker=0"});
  ProjectFixture p(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  s.TexturesWillFail();
  s.Process();
  s.RunTimers();
  EXPECT_EQ(s.Texts().back(), "Errors found: VPM Processing Incomplete.");
  EXPECT_EQ(s.messages.messages.back().icon, MsgIcon::Critical);
  EXPECT_FALSE(dir.Exists("Dune/Dune_Changes.txt"));
  EXPECT_TRUE(s.logsShown.empty());
}

TEST(Completion, ViewChangesOffShowsNoLog) {
  TempDir dir;
  ProgramSession s(dir, {"ViewChanges=0", "RunFileChecker=0"});
  ProjectFixture p(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  EXPECT_EQ(s.Texts().back(), "VPM Processing Complete!");
  EXPECT_TRUE(dir.Exists("Dune/Dune_Changes.txt"));
  EXPECT_TRUE(s.logsShown.empty());
}

TEST(Completion, TemporaryFilesStayWhenTheSettingsSaySo) {
  TempDir dir;
  ProgramSession s(dir, {"DeleteTempFiles=0", "RunFileChecker=0"});
  ProjectFixture p(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  EXPECT_EQ(s.Texts().back(), "VPM Processing Complete!");
  EXPECT_TRUE(dir.Exists("Dune/xyz123abc987def654.scn"));
  EXPECT_TRUE(dir.Exists("Dune/xyz123abc987def654Header.scn"));
}

// A large scene makes the INI store rewrite the temporary files, keeping each one's previous
// version beside it ("xyz123abc987def654.BVD"); those go with the temporaries.
TEST(Completion, TheTemporariesGoWithTheBackupsTheStoreKeptOfThem) {
  TempDir dir;
  ProgramSession s(dir);
  ProjectFixture p(dir);
  p.Models(1000, "Rock.slt,Tree.slt");
  ASSERT_TRUE(s.Open(p.Write()));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();  // with the file checker on, as by default (it reports this fixture's missing models)
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(p.FolderNative()))
    if (e.path().filename().string().rfind("xyz123abc987def654", 0) == 0) left.push_back(e.path().filename());
  EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}

TEST(Completion, DebugListsKeepASuccessfulProjectOpenButNotAFailedOne) {
  TempDir dir;
  ProgramSession s(dir, {"AllowDebugLists=1", "ShowDebugLists=1", "RunFileChecker=0"});
  ASSERT_TRUE(s.state.ShowDebugLists);
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  ASSERT_TRUE(s.Open(prj));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  EXPECT_EQ(s.Texts().back(), "VPM Processing Complete!");
  EXPECT_TRUE(s.Main().Enabled(ctl::Main::btnProcess)) << "the project stays loaded";
  EXPECT_EQ(s.Main().ListCount(ctl::Main::lstSCNdata1), 2);
  ASSERT_TRUE(s.Open(prj));
  s.TexturesWillFail();
  s.Process();
  s.RunTimers();
  EXPECT_EQ(s.Texts().back(), "Errors found: VPM Processing Incomplete.  Please check your log file.");
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnProcess));
  EXPECT_EQ(s.Main().ListCount(ctl::Main::lstSCNdata1), 0);
}

// The debug lists after a run hold the SLT models found, the new references and the new names,
// whether the log (which reads the lists too) is written or not.
TEST(Completion, DebugListsHoldTheModelsTheReferencesAndTheNewNames) {
  const auto items = [](ProgramSession& s, const char* list) {
    Strings out;
    for (int i = 0; i < s.Main().ListCount(list); ++i) out.push_back(s.Main().ListItem(list, i));
    return out;
  };
  for (const char* log : {"GenerateLogFile=1", "GenerateLogFile=0"}) {
    TempDir dir;
    ProgramSession s(dir, {log, "AllowDebugLists=1", "ShowDebugLists=1", "RunFileChecker=0"});
    ProjectFixture p(dir);
    p.Models(5, "Rock.slt,Tree.slt,rock.slt,Hay.x,Tree.SLT");
    ASSERT_TRUE(s.Open(p.Write())) << log;
    s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
    s.Process();
    EXPECT_EQ(s.Texts().back(), "VPM Processing Complete!") << log;
    EXPECT_EQ(items(s, ctl::Main::lstSCNdata1), (Strings{"Rock|001", "rock|003", "Tree|002", "Tree|005"})) << log;
    EXPECT_EQ(items(s, ctl::Main::lstSCNdata3),
              (Strings{"001|SLTFiles\\Rock_TD_001.slt", "002|SLTFiles\\Tree_TD_001.slt",
                       "003|SLTFiles\\rock_TD_002.slt", "005|SLTFiles\\Tree_TD_002.slt"}))
        << log;
    EXPECT_EQ(items(s, ctl::Main::lstSCNdata2), (Strings{"SLTFiles\\Rock_TD_001.slt", "SLTFiles\\rock_TD_002.slt",
                                                         "SLTFiles\\Tree_TD_001.slt", "SLTFiles\\Tree_TD_002.slt"}))
        << log;
  }
}

TEST(Completion, AFailedCopyBackSkipsTheCheckerAndThePrjUpdate) {
  TempDir dir;
  ProgramSession s(dir);
  ProjectFixture p(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  const std::string prj = p.Read(".prj");
  s.Main().SetValue(ctl::Main::chkUpdatePRJfile, 1);
  s.Main().SetValue(ctl::Main::chkModifyFogColor, 1);
  s.Main().SetText(ctl::Main::mskColorRGB_Red, "1");
  dir.Write("Dune/Dune_ObjectTGA/Dune.pal", "palette");
  dir.Write("Dune/Dune.pal", "old");
  platform::SetAttr(s.state.ProjectFolder + "\\Dune.pal", kAttrReadOnlyArchive);
  s.state.TexturesProcessed = true;
  s.Main().Click(ctl::Main::Command2);
  EXPECT_EQ(s.Texts().back(), "Errors found: VPM Processing Incomplete.  Please check your log file.");
  const std::string log = p.Read("_Changes.txt");
  EXPECT_EQ(log.find("Verifying FileSets"), std::string::npos);
  EXPECT_EQ(log.find("Processing PRJ file updates"), std::string::npos);
  EXPECT_EQ(p.Read(".prj"), prj);
  EXPECT_FALSE(dir.Exists("Dune/Dune_ObjectTGA")) << "DeleteTempObjects is on";
}

class CopyBack : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectFixture p(dir);
    ASSERT_TRUE(s.Open(p.Write()));
    s.messages.messages.clear();
    // As makecmp leaves its work folder after a successful texture run.
    dir.Write("Dune/Dune_ObjectTGA/Dune.pal", "palette");
    dir.Write("Dune/Dune_ObjectTGA/Dune.tex", "textures");
    dir.Write("Dune/Dune_ObjectTGA/a.tga", "tga");
    dir.Write("Dune/Dune_ObjectTGA/makecmp.log", "Processing a.tga\r\nDone processing\r\n");
    s.state.TexturesProcessed = true;
  }
  TempDir dir;
  ProgramSession s{dir, {"RunFileChecker=0"}};
};

TEST_F(CopyBack, TheResultsComeBackAndTheToolsLogGoesIntoTheChangeLog) {
  s.Main().Click(ctl::Main::Command2);
  EXPECT_EQ(s.Texts(), Strings{"VPM Processing Complete!"});
  EXPECT_EQ(dir.Read("Dune/Dune.pal"), "palette");
  EXPECT_EQ(dir.Read("Dune/Dune.tex"), "textures");
  EXPECT_FALSE(dir.Exists("Dune/Dune.cmp")) << "a result makecmp did not make is skipped";
  EXPECT_FALSE(dir.Exists("Dune/Dune_ObjectTGA")) << "DeleteTempObjects is on";
  EXPECT_NE(dir.Read("Dune/Dune_Changes.txt")
                .find("Data from Rainbow's makecmp.log file...\r\n\r\nProcessing a.tga\r\nDone processing\r\n\r\n"
                      "Complete.\r\n"),
            std::string::npos);
}

TEST_F(CopyBack, AReadOnlyResultInTheProjectFolderMakesTheRunIncomplete) {
  dir.Write("Dune/Dune.pal", "old");
  platform::SetAttr(s.state.ProjectFolder + "\\Dune.pal", kAttrReadOnlyArchive);
  s.Main().Click(ctl::Main::Command2);
  const std::string error = "Unexpected error in CopyAndCleanUpFiles \n\n 70 - Permission denied";
  EXPECT_EQ(s.Texts(), (Strings{error, "Errors found: VPM Processing Incomplete.  Please check your log file."}));
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(dir.Read("Dune/Dune.pal"), "old");
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnProcess));
}

TEST_F(CopyBack, NothingIsCopiedWhenMakecmpDidNotFinish) {
  s.state.TexturesProcessed = false;
  s.Main().Click(ctl::Main::Command2);
  EXPECT_EQ(s.Texts(), Strings{"VPM Processing Complete!"});
  EXPECT_FALSE(dir.Exists("Dune/Dune.pal"));
  EXPECT_EQ(dir.Read("Dune/Dune_Changes.txt").find("makecmp"), std::string::npos);
}

}  // namespace
