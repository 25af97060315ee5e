// SPDX-License-Identifier: GPL-3.0-or-later
// The first step of a run: the scene header made of the SCN file's scene-wide sections, the
// animation block and the sound sections.
#include "processing/ScnHeaderFile.h"

#include <gtest/gtest.h>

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

TEST(ScnHeaderFile, SectionsAreSortedByTheirNames) {
  struct Case {
    const char* name;
    bool first, sound;
  } cases[] = {{"Environment", true, false},   {"Fog", true, false},         {"Light2", true, false},
               {"Sounds", false, true},        {"SoundsExtra", false, true}, {"StaticSound1", false, false},
               {"StaticModels", false, false}, {"Model12", false, false},    {"ModelLights", false, false},
               {"Animations", false, false},   {"animation1", false, false}, {"staticsounds", false, true},
               {"Sound", true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(InHeaderFirstPart(c.name), c.first) << c.name;
    EXPECT_EQ(InHeaderSoundPart(c.name), c.sound) << c.name;
  }
}

TEST(ScnHeaderFile, AnimationBlocks) {
  const Strings startGate = {"[Animation1]",           "MCF=StartGate.mcf",  "Offset=2071.000000,60.700000,2066.000000",
                             "UseLighting=T",          "UseBlendedKeys=T",   "NumberOfMotions=1",
                             "MotionToPlay1=DropGate", "NumberInSequence=1", "MotionSequence=1"};
  auto man = [](const char* n) {
    return Strings{std::string("[Animation") + n + "]",
                   "MCF=30SecMan.mcf",
                   "Offset=2071.000000,60.700000,2066.000000",
                   "UseLighting=T",
                   "UseBlendedKeys=T",
                   "Scale=1.000000,1.000000,1.000000",
                   "NumberOfMotions=1",
                   "MotionToPlay1=WalkIn",
                   "NumberInSequence=1",
                   "MotionSequence=1",
                   "AutomaticSequence=F"};
  };
  auto join = [](Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  EXPECT_EQ(AnimationBlock(true, true),
            join(join({"[Animations]", "NumberOfAnimations=2", "NumberOfRandomSets=0"}, startGate), man("2")));
  EXPECT_EQ(AnimationBlock(true, false),
            join({"[Animations]", "NumberOfAnimations=1", "NumberOfRandomSets=0"}, startGate));
  EXPECT_EQ(AnimationBlock(false, true),
            join({"[Animations]", "NumberOfAnimations=1", "NumberOfRandomSets=0"}, man("1")));
  EXPECT_TRUE(AnimationBlock(false, false).empty());
}

class ScnHeaderFileRun : public ::testing::Test {
 protected:
  // Opens a project whose SCN file has the sections given (each with one key), then runs the step.
  void Run(const Strings& sections, int startGate = 0, int man = 0) {
    ProjectFixture p(dir);
    std::string scn = "[SceneInfo]\r\nSceneName=\"Dune\"\r\nEventType=SUPERCROSS\r\n";
    bool models = false;
    for (const std::string& sec : sections) {
      if (sec == "StaticModels") {
        scn += "[StaticModels]\r\nNumberOfStaticModels=2\r\n";
        models = true;
      } else {
        scn += "[" + sec + "]\r\n" + (sec.rfind("Model", 0) == 0 ? "SLT=Rock.x" : "Key=" + sec) + "\r\n";
      }
    }
    if (!models) scn += "[StaticModels]\r\nNumberOfStaticModels=0\r\n";
    p.ScnText(scn);
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    s.Main().Declare(ctl::Main::chkAddStartGate).value = startGate;
    s.Main().Declare(ctl::Main::chkAdd30secMan).value = man;
    s.messages.messages.clear();
    CreateSCNheaderFile(s.state, s.Main());
  }
  std::string Header() { return platform::ReadFile(s.state.TempSCNheaderFull); }

  TempDir dir;
  ProgramSession s{dir};
};

TEST_F(ScnHeaderFileRun, KeepsSceneSectionsThenAnimationsThenSounds) {
  Run({"Environment", "Fog", "Light1", "Light2", "Sounds", "StaticSound1", "StaticModels", "Model1", "Model2",
       "Animations", "Animation1", "ModelLights", "SoundsExtra"},
      1, 0);
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  EXPECT_FALSE(s.state.ProcessingError);
  std::string expected = "[SceneInfo]\r\nSceneName=\"Dune\"\r\nEventType=SUPERCROSS\r\n";
  for (const char* sec : {"Environment", "Fog", "Light1", "Light2"})
    expected += std::string("[") + sec + "]\r\nKey=" + sec + "\r\n";
  for (const std::string& line : AnimationBlock(true, false)) expected += line + "\r\n";
  expected += "[Sounds]\r\nKey=Sounds\r\n[SoundsExtra]\r\nKey=SoundsExtra\r\n";
  EXPECT_EQ(Header(), expected);
  EXPECT_TRUE(platform::FileExists(s.state.ChangeLogFull)) << "the change log is made afresh";
}

TEST_F(ScnHeaderFileRun, AnEmptySectionCannotBeAppended) {
  ProjectFixture p(dir);
  p.ScnText(
      "[SceneInfo]\r\nSceneName=\"Dune\"\r\nEventType=SUPERCROSS\r\n[Fog]\r\n[StaticModels]\r\nNumberOfStaticModels="
      "0\r\n");
  ASSERT_TRUE(s.Open(p.Write()));
  platform::SetAttr(s.state.SCNfileFull, kAttrReadOnlyArchive);
  s.Main().Declare(ctl::Main::chkSCNfileReadOnly).value = 1;
  s.messages.messages.clear();
  CreateSCNheaderFile(s.state, s.Main());
  EXPECT_EQ(s.Texts(), Strings{"Error in CreateSCNheaderFile.  Cannot append sections to SCNheaderFull"});
  EXPECT_TRUE(s.state.ProcessingError);
  EXPECT_NE(platform::ReadFile(s.state.ChangeLogFull)
                .find("\r\n\r\n\r\nError in CreateSCNheaderFile.  Cannot append sections to SCNheaderFull\r\n"),
            std::string::npos)
      << "the log records the error in an untitled section";
  EXPECT_EQ(platform::GetAttr(s.state.SCNfileFull) & platform::kAttrReadOnly, platform::kAttrReadOnly)
      << "the SCN file is read-only again";
}

TEST_F(ScnHeaderFileRun, AnSCNfileWithoutSectionsIsRefused) {
  Run({});
  platform::WriteFileAtomic(s.state.SCNfileFull, "no sections at all\r\n");
  s.messages.messages.clear();
  s.state.ProcessingError = false;
  CreateSCNheaderFile(s.state, s.Main());
  EXPECT_EQ(s.Texts(), Strings{"Error in CreateSCNheaderFile.  Cannot read Section Names from SCN file."});
  EXPECT_EQ(Header(), "") << "the header was made empty";
}

TEST_F(ScnHeaderFileRun, ASectionListedAfterManyModelsIsKept) {
  // 1,000 model sections come before [Zeta]: more than 8,191 characters of names precede it.
  ProjectFixture p(dir);
  p.Models(1000, "Hay.x").Scn("Zeta", "Key", "kept");
  ASSERT_TRUE(s.Open(p.Write()));
  CreateSCNheaderFile(s.state, s.Main());
  EXPECT_FALSE(s.state.ProcessingError);
  EXPECT_NE(Header().find("[Zeta]\r\nKey=kept\r\n"), std::string::npos);
  EXPECT_EQ(Header().find("[Model"), std::string::npos);
}

// Two sections of one name: a reader of the file takes the first one's keys, and the second one's
// keys are the user's too. The header keeps both, the first one first, each once; in a small
// file and in a large one (read by the other INI engine).
TEST_F(ScnHeaderFileRun, TwoSectionsOfOneNameAreBothKeptOnce) {
  for (int models : {0, 1000}) {
    SCOPED_TRACE(models);
    ProjectFixture p(dir);
    p.Models(models, "Hay.x");
    p.ScnDoc().Set("Fog", "ColorRGB", "1,2,3");  // with the fixture's Start and End
    std::string scn = p.ScnDoc().Text();
    scn += "[Fog]\r\nColorRGB=9,9,9\r\nStart=10\r\n[fog]\r\nEnd=20\r\n";
    p.ScnText(scn);
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    s.messages.messages.clear();
    CreateSCNheaderFile(s.state, s.Main());
    EXPECT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
    const std::string header = Header();
    EXPECT_NE(header.find("[Fog]\r\nColorRGB=1,2,3\r\nStart=300.000000\r\nEnd=1500.000000\r\n[Fog]\r\nColorRGB=9,9,"
                          "9\r\nStart=10\r\n[Fog]\r\nEnd=20\r\n"),
              std::string::npos)
        << header;
    size_t count = 0;
    for (size_t at = header.find("[Fog]\r\n"); at != std::string::npos; at = header.find("[Fog]\r\n", at + 1)) ++count;
    EXPECT_EQ(count, 3u) << header;
  }
}

TEST_F(ScnHeaderFileRun, WithoutTheLogNoLogFileIsMade) {
  s.state.GenerateLogFile = false;
  Run({"Fog"});
  EXPECT_FALSE(platform::FileExists(s.state.ChangeLogFull));
  EXPECT_EQ(Header(), "[SceneInfo]\r\nSceneName=\"Dune\"\r\nEventType=SUPERCROSS\r\n[Fog]\r\nKey=Fog\r\n");
}

}  // namespace
