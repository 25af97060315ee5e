// SPDX-License-Identifier: GPL-3.0-or-later
// The third step of a run: numbered SLT copies for the static models, the working lists, the
// object sounds, TempSCNmodelsFull.
#include "processing/ScnModels.h"

#include <gtest/gtest.h>

#include "controls/Main.h"
#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "processing/ScnAssembly.h"
#include "processing/TempFiles.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

// What the step keeps in memory after it ends.
#include "ini/IniStore.h"
#include "platform/FileWatch.h"
#include "platform/IniWriteBehind.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

using Strings = std::vector<std::string>;

class ScnModelsRun : public ::testing::Test {
 protected:
  void Run(ProjectFixture& p) {
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    s.messages.messages.clear();
    // The working files kept, as the user who looks at them has them: the models file is written.
    s.state.DeleteTempFiles = !keepWorkingFiles;
    ProcessSCNmodels(s.state, s.Main());
  }
  Strings List(const char* name) {
    Strings out;
    for (int i = 0; i < s.Main().ListCount(name); ++i) out.push_back(s.Main().ListItem(name, i));
    return out;
  }
  std::string Slt(int model) { return GetINIString("Model" + std::to_string(model), "SLT", s.state.TempSCNmodelsFull); }
  std::string Log() { return platform::ReadFile(s.state.ChangeLogFull); }

  TempDir dir;
  ProgramSession s{dir};
  bool keepWorkingFiles = true;
};

TEST_F(ScnModelsRun, ModelsSharingAnSltFileGetNumberedCopies) {
  ProjectFixture p(dir);
  p.Models(7, "Rock.slt,Tree.slt,Ramp.mdl,Rock.slt,Post.Slt,Hay.x,Rock.slt");
  Run(p);
  EXPECT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
  EXPECT_TRUE(s.Texts().empty());
  EXPECT_EQ(Slt(1), "SLTFiles\\Rock_TD_001.slt");
  EXPECT_EQ(Slt(2), "SLTFiles\\Tree_TD_001.slt");
  EXPECT_EQ(Slt(3), "Ramp.mdl");
  EXPECT_EQ(Slt(4), "SLTFiles\\Rock_TD_002.slt");
  EXPECT_EQ(Slt(5), "SLTFiles\\Post_TD_001.slt") << "an extension in any letter case counts";
  EXPECT_EQ(Slt(7), "SLTFiles\\Rock_TD_003.slt");
  EXPECT_EQ(List(ctl::Main::lstSCNdata1), (Strings{"Post|005", "Rock|001", "Rock|004", "Rock|007", "Tree|002"}));
  EXPECT_EQ(List(ctl::Main::lstSCNdata3),
            (Strings{"001|SLTFiles\\Rock_TD_001.slt", "002|SLTFiles\\Tree_TD_001.slt", "004|SLTFiles\\Rock_TD_002.slt",
                     "005|SLTFiles\\Post_TD_001.slt", "007|SLTFiles\\Rock_TD_003.slt"}));
  EXPECT_EQ(List(ctl::Main::lstSCNdata2),
            (Strings{"SLTFiles\\Post_TD_001.slt", "SLTFiles\\Rock_TD_001.slt", "SLTFiles\\Rock_TD_002.slt",
                     "SLTFiles\\Rock_TD_003.slt", "SLTFiles\\Tree_TD_001.slt"}));
  const std::string log = Log();
  EXPECT_NE(
      log.find("Searching for SLT files...\r\n\r\nFound Model#005 -----> Post\r\nFound Model#001 -----> Rock\r\n"),
      std::string::npos)
      << log;
  EXPECT_NE(log.find("\r\nSearch Complete.  5 SLT file(s) found.\r\n" + std::string(70, '=') + "\r\n"),
            std::string::npos);
  EXPECT_NE(
      log.find("New SLT name --------> SLTFiles\\Tree_TD_001.slt\r\n\r\nComplete.  5 SLT file name(s) processed.\r\n"),
      std::string::npos);
  // Every model section, in number order, with its other keys.
  const std::string models = platform::ReadFile(s.state.TempSCNmodelsFull);
  size_t last = 0;
  for (int i = 1; i <= 7; ++i) {
    const size_t at = models.find("[Model" + std::to_string(i) + "]\r\nSLT=");
    ASSERT_NE(at, std::string::npos) << i;
    EXPECT_GT(at + 1, last) << i;
    last = at + 1;
  }
  EXPECT_EQ(GetINIString("Model6", "Group", s.state.TempSCNmodelsFull), "Default");
}

TEST_F(ScnModelsRun, ObjectSoundsGoIntoTheirModels) {
  ProjectFixture p(dir);
  p.Models(3, "Hay.x");
  p.Sound("Model1", "SoundResourceFile", "engine1")
      .Sound("Model1", "SoundMaxDistance", "90.0")
      .Sound("Model1", "SoundLooping", "F")
      .Sound("Model2", "SoundResourceFile", "")
      .Sound("Model2", "SoundMaxDistance", "5.0");
  Run(p);
  EXPECT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
  const std::string m = platform::ReadFile(s.state.TempSCNmodelsFull);
  const size_t one = m.find("[Model1]"), two = m.find("[Model2]"), three = m.find("[Model3]");
  const std::string model1 = m.substr(one, two - one), model2 = m.substr(two, three - two);
  EXPECT_NE(model1.find("Group=Default\r\nSoundResourceFile=engine1\r\nSoundMaxDistance=90.0\r\nSoundMinDistance=\r\n"
                        "SoundLooping=F\r\nSoundForce2D=\r\n"),
            std::string::npos)
      << model1 << " (absent keys are written empty)";
  EXPECT_EQ(model2.find("Sound"), std::string::npos) << "an empty SoundResourceFile adds nothing";
  EXPECT_NE(Log().find("Object sound added --> Model1\r\n"), std::string::npos);
  EXPECT_EQ(Log().find("Object sound added --> Model2"), std::string::npos);
  EXPECT_FALSE(platform::FileExists(s.state.TempModelSectionsFull)) << "no SLT models";
  EXPECT_TRUE(List(ctl::Main::lstSCNdata1).empty());
}

// The new references reach the model sections as reading TempModelSectionsFull back gives them
// (the step keeps them in memory where they read back as written), on both engines: a small
// references file and one past kIniStoreReadSize; plain names, and with them a name long enough
// for the read to cut its reference, and names with ";" or quotes.
TEST_F(ScnModelsRun, ModelsGetTheReferencesTheFileReadsBack) {
  const std::string plain = "Rock.slt,My Rock.slt,Tree.SLT,x.y.slt,Hay.x";
  for (const std::string& names : {plain, plain + "," + std::string(240, 'L') + ".slt", plain + ",a;b.slt,q'x.slt"}) {
    for (const int count : {16, 2000}) {
      ProjectFixture p(dir);
      p.Models(count, names);
      DeleteTempFiles(s.state);  // as every run starts
      Run(p);
      ASSERT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
      ASSERT_EQ(ReadsThroughStore(platform::FileLen(s.state.TempModelSectionsFull)), count > 100);
      const std::string models = platform::ReadFile(s.state.TempSCNmodelsFull);
      for (int i = 1; i <= count; ++i) {
        const std::string header = "[Model" + std::to_string(i) + "]\r\n";
        const size_t at = models.find(header);
        ASSERT_NE(at, std::string::npos) << i;
        const size_t slt = models.find("\r\nSLT=", at + header.size() - 2);
        ASSERT_NE(slt, std::string::npos) << i;
        const std::string used = models.substr(slt + 6, models.find("\r\n", slt + 6) - slt - 6);
        if (used == "Hay.x") continue;
        EXPECT_EQ(used, GetINIString("Model" + std::to_string(i), "SLT", s.state.TempModelSectionsFull))
            << names.substr(0, 60) << ": " << count << " models, model " << i;
      }
    }
  }
}

TEST_F(ScnModelsRun, AProjectWithoutModelsHasNoModelFile) {
  ProjectFixture p(dir);
  p.Models(0);
  Run(p);
  EXPECT_FALSE(s.state.ProcessingError);
  EXPECT_FALSE(platform::FileExists(s.state.TempSCNmodelsFull));
  EXPECT_NE(Log().find("Searching for SLT files...\r\n\r\n\r\nSearch Complete.  No SLT files found.\r\n" +
                       std::string(70, '=') + "\r\n\r\nSearch Complete.  No SLT files found.\r\n"),
            std::string::npos)
      << Log();
}

// Where the working files are deleted at the end, the models file is left empty and the assembly
// takes the text from memory: the temporary scene is the same as where they are kept.
TEST_F(ScnModelsRun, DeletedWorkingFilesLeaveTheModelsFileEmptyAndTheSceneTheSame) {
  std::string scenes[2];
  for (const bool keep : {true, false}) {
    ProjectFixture p(dir);
    p.Models(3);
    keepWorkingFiles = keep;
    DeleteTempFiles(s.state);  // as every run starts
    Run(p);
    ASSERT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
    const std::string models = platform::ReadFile(s.state.TempSCNmodelsFull);
    EXPECT_EQ(models.empty(), !keep) << models;
    platform::WriteFileAtomic(s.state.TempSCNheaderFull, "[StaticModels]\r\nNumberOfStaticModels=3\r\n");
    AssembleSCNfile(s.state);
    ASSERT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
    scenes[keep ? 0 : 1] = platform::ReadFile(s.state.TempSCNfull);
    if (keep) {
      EXPECT_EQ(scenes[0], "[StaticModels]\r\nNumberOfStaticModels=3\r\n" + models);
    }
  }
  EXPECT_NE(scenes[0].find("[Model3]"), std::string::npos) << scenes[0];
  EXPECT_EQ(scenes[1], scenes[0]);
}

// Two sections of one model's name: readers take the first, which gets the new reference; the
// second follows it as it was, so none of its keys is lost.
TEST_F(ScnModelsRun, ASecondSectionOfAModelsNameIsKeptAfterTheFirst) {
  ProjectFixture p(dir);
  p.Models(2, "Rock.slt");
  ASSERT_TRUE(s.Open(p.Write()));
  s.messages.messages.clear();
  platform::AppendFile(s.state.SCNfileFull, "[Model1]\r\nSLT=Old.slt\r\nLayer=2\r\n");
  s.state.DeleteTempFiles = false;  // the working files kept: the models file is written
  ProcessSCNmodels(s.state, s.Main());
  EXPECT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
  const std::string models = platform::ReadFile(s.state.TempSCNmodelsFull);
  const size_t first = models.find("[Model1]\r\nSLT=SLTFiles\\Rock_TD_001.slt\r\n");
  const size_t second = models.find("[Model1]\r\nSLT=Old.slt\r\nLayer=2\r\n");
  const size_t model2 = models.find("[Model2]");
  ASSERT_NE(first, std::string::npos) << models;
  ASSERT_NE(second, std::string::npos) << models;
  EXPECT_TRUE(first < second && second < model2) << models;
  EXPECT_EQ(Slt(1), "SLTFiles\\Rock_TD_001.slt");
}

TEST_F(ScnModelsRun, AMissingModelSectionIsAnError) {
  ProjectFixture p(dir);
  p.Models(2, "Rock.slt");
  ASSERT_TRUE(s.Open(p.Write()));
  s.messages.messages.clear();
  // The SCN file loses Model2 after the project was opened.
  std::string scn = platform::ReadFile(s.state.SCNfileFull);
  scn.replace(scn.find("[Model2]"), 8, "[Other2]");
  platform::WriteFileAtomic(s.state.SCNfileFull, scn);
  ProcessSCNmodels(s.state, s.Main());
  EXPECT_EQ(s.Texts(), Strings{"Unexpected error in ProcessSCNmodels.  Cannot update TempSCNmodelsFull"});
  EXPECT_TRUE(s.state.ProcessingError);
}

// What the step no longer needs is let go by its end: the scene's text in the IniStore (no later
// step reads the scene) and the references file's text kept for a reader that never comes. Both
// are read from the files again, unchanged, when asked for.
TEST_F(ScnModelsRun, TheSceneAndTheReferencesTextAreNotHeldAfterTheStep) {
  ProjectFixture p(dir);
  p.Models(3000, "Rock.slt,Tree.slt,Hay.x");
  DeleteTempFiles(s.state);
  Run(p);
  ASSERT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
  ASSERT_TRUE(ReadsThroughStore(platform::FileLen(s.state.SCNfileFull)));
  ASSERT_TRUE(ReadsThroughStore(platform::FileLen(s.state.TempModelSectionsFull)));
  EXPECT_TRUE(IniStore().CachedFile.empty()) << IniStore().CachedFile;
  EXPECT_LT(IniStore().FileText.capacity(), 4096U) << "the scene's text is given back, not only emptied";
  const std::string& references = s.state.TempModelSectionsFull;
  EXPECT_FALSE(platform::TakeRewrittenIniText(references, platform::CheckFile(references).version));
  EXPECT_EQ(GetINIString("Model2", "SLT", references), "SLTFiles\\Tree_TD_001.slt");
  EXPECT_EQ(GetINIString("Model2000", "SLT", s.state.SCNfileFull), "Tree.slt");
  EXPECT_EQ(Slt(2), "SLTFiles\\Tree_TD_001.slt");
  EXPECT_EQ(Slt(3), "Hay.x");
}

}  // namespace
