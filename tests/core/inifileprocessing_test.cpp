// SPDX-License-Identifier: GPL-3.0-or-later
// The fourth step of a run: the project INI file's ResourceFiles rebuilt in TempINIfull.
#include "processing/IniFileProcessing.h"

#include <gtest/gtest.h>

#include "controls/Main.h"
#include "platform/FileSystem.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

using Strings = std::vector<std::string>;

class IniFileRun : public ::testing::Test {
 protected:
  // Opens the project, puts the new SLT references into lstSCNdata2 as the model step leaves
  // them, and runs the step; returns TempINIfull's lines after the first two.
  Strings Run(ProjectFixture& p, const Strings& references, std::function<void(ValueFormView&)> options = {}) {
    EXPECT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    s.messages.messages.clear();
    s.Main().ClearList(ctl::Main::lstSCNdata2);
    for (const auto& r : references) s.Main().AddItem(ctl::Main::lstSCNdata2, r);
    if (options) options(s.Main());
    ProcessINIfile(s.state, s.Main());
    EXPECT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
    Strings lines = test::Lines(platform::ReadFile(s.state.TempINIfull));
    EXPECT_EQ(lines.at(0), "[ResourceFiles]");
    EXPECT_EQ(lines.at(2), "RootPath=" + p.FolderWin());
    return Strings(lines.begin() + 3, lines.end());
  }
  static Strings Base(const std::string& n, const std::string& six = "", const std::string& seven = "") {
    return {"FileSet_1=" + n + ".scn",
            "FileSet_2=" + n + ".trn",
            "FileSet_3=" + n + ".tga",
            "FileSet_4=" + n + "S.tga",
            "FileSet_5=",
            "FileSet_6=" + six,
            "FileSet_7=" + seven,
            "OutputFilename=" + n + ".dat"};
  }
  static Strings Join(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  std::string UserModels() { return s.UserModelsWin(); }

  TempDir dir;
  ProgramSession s{dir};
};

TEST_F(IniFileRun, ACustomCubeThenTheModelCopiesThenTheTextures) {
  ProjectFixture p(dir);
  p.Models(3, "Rock.slt,Tree.slt,Ramp.slt");
  const Strings lines = Run(p, {"SLTFiles\\Ramp_TD_001.slt", "SLTFiles\\Rock_TD_001.slt", "SLTFiles\\Tree_TD_001.slt"},
                            [](ValueFormView& m) { m.Declare(ctl::Main::comboCubeFile).text = "Own.cub"; });
  EXPECT_EQ(lines, Join(Base("Dune"), {"FileSet_8=Own.cub", "FileSet_9=" + UserModels() + "\\SLTFiles\\Ramp_TD_001.slt",
                                       "FileSet_10=" + UserModels() + "\\SLTFiles\\Rock_TD_001.slt",
                                       "FileSet_11=" + UserModels() + "\\SLTFiles\\Tree_TD_001.slt",
                                       "FileSet_12=Dune.cmp", "FileSet_13=Dune.tex"}));
  EXPECT_EQ(test::Lines(platform::ReadFile(s.state.TempINIfull)).at(1), "TotalFileSets=13");
}

TEST_F(IniFileRun, ABuiltInCubeInAnyCaseHasNoFileSet) {
  ProjectFixture p(dir);
  p.Models(1, "Rock.slt");
  const Strings lines = Run(p, {"SLTFiles\\Rock_TD_001.slt"},
                            [](ValueFormView& m) { m.Declare(ctl::Main::comboCubeFile).text = "TERRA01.CUB"; });
  EXPECT_EQ(lines, Join(Base("Dune"), {"FileSet_8=" + UserModels() + "\\SLTFiles\\Rock_TD_001.slt",
                                       "FileSet_9=Dune.cmp", "FileSet_10=Dune.tex"}));
  EXPECT_EQ(test::Lines(platform::ReadFile(s.state.TempINIfull)).at(1), "TotalFileSets=10");
}

TEST_F(IniFileRun, TheHighDefinitionTerrainWithoutModels) {
  ProjectFixture p(dir, "Arena");
  p.Event("SUPERCROSS").ScnRemove("Environment", "CubeFile").Models(1, "Hay.x");
  const Strings lines = Run(p, {}, [](ValueFormView& m) { m.Declare(ctl::Main::chkHiDefTrack).value = 1; });
  EXPECT_EQ(lines, Join(Base("Arena"), {"FileSet_8=Arena.tdf"}));
  EXPECT_EQ(test::Lines(platform::ReadFile(s.state.TempINIfull)).at(1), "TotalFileSets=8");
  EXPECT_NE(platform::ReadFile(s.state.ChangeLogFull).find("Adding --------------> FileSet_8=Arena.tdf\r\n"),
            std::string::npos);
}

TEST_F(IniFileRun, DistinctSoundsFollowTheLastFileSet) {
  ProjectFixture p(dir);
  p.Models(1, "Hay.x")
      .Sound("Sounds", "NumStaticSounds", "1")
      .Sound("StaticSound1", "SoundResourceFile", "Crowd")
      .Sound("Model1", "SoundResourceFile", "crowd")
      .Sound("Model2", "SoundResourceFile", "Engine")
      .Sound("Model3", "SoundResourceFile", "");
  const Strings lines = Run(p, {});
  EXPECT_EQ(lines, Join(Base("Dune"), {"FileSet_8=Crowd.wav", "FileSet_9=Engine.wav"}));
  EXPECT_EQ(test::Lines(platform::ReadFile(s.state.TempINIfull)).at(1), "TotalFileSets=9");
}

TEST_F(IniFileRun, EverySoundCountsHoweverLongTheListOfSections) {
  // 600 sections hold more than 4,095 characters of names: every sound gets its file set all the same.
  ProjectFixture p(dir);
  p.Models(1, "Hay.x");
  for (int i = 1; i <= 600; ++i) p.Sound("Model" + std::to_string(i), "SoundResourceFile", "s" + std::to_string(i));
  const Strings lines = Run(p, {});
  ASSERT_EQ(lines.size(), 8u + 600u);
  EXPECT_EQ(lines.back(), "FileSet_607=s600.wav");
  EXPECT_EQ(test::Lines(platform::ReadFile(s.state.TempINIfull)).at(1), "TotalFileSets=607");
}

TEST_F(IniFileRun, BajaAndEnduroTakeEveryPaletteTextureAndTheSkysS) {
  for (const char* event : {"ENDURO", "BAJA", "NATIONAL"}) {
    TempDir d;
    ProgramSession session(d);
    ProjectFixture p(d, "Valley");
    p.Event(event).Models(1, "Hay.x");
    p.Ini("ResourceFiles", "FileSet_5", "Valley.pal").Ini("ResourceFiles", "FileSet_6", "Valley.tga");
    p.Ini("ResourceFiles", "FileSet_7", "Sky.tga");
    ASSERT_TRUE(session.Open(p.Write()));
    ProcessINIfile(session.state, session.Main());
    const Strings lines = test::Lines(platform::ReadFile(session.state.TempINIfull));
    const bool changed = std::string(event) != "NATIONAL";
    EXPECT_EQ(lines.at(8), changed ? "FileSet_6=Valley*.tga" : "FileSet_6=Valley.tga") << event;
    EXPECT_EQ(lines.at(9), changed ? "FileSet_7=SkyS.tga" : "FileSet_7=Sky.tga") << event;
    const std::string log = platform::ReadFile(session.state.ChangeLogFull);
    EXPECT_EQ(
        log.find("Baja/Enduro Update --> FileSet_6=Valley*.tga\r\nBaja/Enduro Update --> FileSet_7=SkyS.tga\r\n") !=
            std::string::npos,
        changed)
        << event;
  }
}

}  // namespace

namespace {

// A project folder whose path is longer than an ordinary value read (254 characters) is named
// whole by RootPath: opening finds it matching, and a run writes it back whole.
TEST(RootPath, AFolderPathLongerThanAValueReadIsComparedAndWrittenWhole) {
  TempDir dir;
  std::string folder = "Tracks";
  while (dir.Win(folder + "/Dune").size() < 361) folder += "/A folder with a long name for the track";
  folder += "/Dune";
  ProjectFixture p(dir, "Dune", folder);
  ASSERT_GT(p.FolderWin().size(), 360u);
  ProgramSession s(dir);
  ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
  EXPECT_TRUE(s.Texts().empty()) << "no RootPath warning: " << ::testing::PrintToString(s.Texts());
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  const std::string ini = p.Read(".ini");
  EXPECT_NE(ini.find("\r\nRootPath=" + p.FolderWin() + "\r\n"), std::string::npos) << ini;
  for (const std::string& text : s.Texts()) EXPECT_EQ(text.find("RootPath"), std::string::npos) << text;
}

}  // namespace
