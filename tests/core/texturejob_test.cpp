// SPDX-License-Identifier: GPL-3.0-or-later
// Preparing the texture job: the SLT files of the scene's models, their texture maps copied into
// a fresh work folder, the job file, and every refusal on the way.
#include "processing/TextureJob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <numeric>

#include "app/Pause.h"
#include "controls/Main.h"
#include "ini/NumberedSections.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "platform/ScratchFiles.h"
#include "platform/WinPath.h"
#include "runtime/Messages.h"
#include "shell/ValueFormView.h"
#include "support/ProgramSession.h"
#include "support/TempDir.h"
#include "support/TextureFixture.h"

using namespace vpm;
using vpm::test::TempDir;

namespace {

class TextureJob : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Program/makecmp.exe", "MZ");
    services->appLocation = AppLocation{dir.Win("Program"), "vpm"};
    services->pause = [this](int ms) { pauses.push_back(ms); };
    std::filesystem::create_directories(dir.Native("Models"));
    std::filesystem::create_directories(dir.Native("Dune"));
    s.UserModelsPath = dir.Win("Models");
    s.ProjectFolder = dir.Win("Dune");
    s.ObjectTGAfolder = dir.Win("Dune\\Dune_ObjectTGA");
    s.UserModelsINIfull = s.ObjectTGAfolder + "\\VPM_UserModels.ini";
    s.PALfileName = "Dune.pal";
    s.CMPfileName = "Dune.cmp";
    s.TEXfileName = "Dune.tex";
    s.ChangeLogFull = dir.Win("Dune\\Dune_Changes.txt");
  }
  void TearDown() override { platform::SetFaultHook(nullptr); }
  // Scene models as SCN model processing lists them: "<base name>|..."
  void Models(const std::vector<std::string>& names) {
    for (const std::string& n : names) main.AddItem(ctl::Main::lstSCNdata1, n + "|001");
  }
  void Textures(const std::vector<std::string>& names) {
    int seed = 1;
    for (const std::string& n : names) dir.Write("Models/" + n, test::SmallTga(seed++));
  }
  std::vector<std::string> WorkFolder() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir.Native("Dune/Dune_ObjectTGA"))) return names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Native("Dune/Dune_ObjectTGA")))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Missing(const std::string& winPath) {
    return "Cannot find file:  " + winPath + "  Please verify your SLT files.";
  }

  TempDir dir;
  AppState s;
  ValueFormView main{forms::kMain};
  MessageRecorder messages;
  ScopedMessenger scoped{&messages};
  ScopedServices services;
  std::vector<int> pauses;
};

TEST_F(TextureJob, EachSltAndTextureIsTakenOnceInFirstSeenOrder) {
  test::WriteSlt(dir, "Models", "Rock", {"Stone.tga", "Shared.tga"});
  test::WriteSlt(dir, "Models", "Tree", {"shared.TGA", "Bark.tga", "Leaves\\Leaf.tga"});
  test::WriteSlt(dir, "Models", "Empty", {});
  dir.Write("Models/Bare.slt", "[Materials]\r\n");  // no count: no textures
  Models({"Rock", "Tree", "ROCK", "Empty", "Bare", "rock"});
  const std::vector<std::string> slts = SltSet(s, main);
  EXPECT_EQ(slts, (std::vector<std::string>{s.UserModelsPath + "\\Rock.slt", s.UserModelsPath + "\\Tree.slt",
                                            s.UserModelsPath + "\\Empty.slt", s.UserModelsPath + "\\Bare.slt"}));
  EXPECT_EQ(TextureSet(s, slts),
            (std::vector<std::string>{s.UserModelsPath + "\\Stone.tga", s.UserModelsPath + "\\Shared.tga",
                                      s.UserModelsPath + "\\Bark.tga", s.UserModelsPath + "\\Leaves\\Leaf.tga"}));
}

TEST_F(TextureJob, PreparesAFreshWorkFolderAndTheJobFile) {
  test::WriteSlt(dir, "Models", "Rock", {"Stone.tga", "Shared.tga"});
  test::WriteSlt(dir, "Models", "Tree", {"Shared.tga", "Leaves\\Leaf.tga"});
  Textures({"Stone.tga", "Shared.tga", "Leaves/Leaf.tga"});
  Models({"Rock", "Tree", "Rock"});
  // A stale work folder of an earlier run, with a read-only file in it.
  dir.Write("Dune/Dune_ObjectTGA/Old.tga", "old");
  platform::SetAttr(s.ObjectTGAfolder + "\\Old.tga", 1);

  ProcessMakeCMPfiles(s, main);
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_EQ(WorkFolder(), (std::vector<std::string>{"Leaf.tga", "Shared.tga", "Stone.tga", "VPM_UserModels.ini"}));
  EXPECT_EQ(dir.Read("Dune/Dune_ObjectTGA/Stone.tga"), test::SmallTga(1));
  EXPECT_EQ(test::Lines(dir.Read("Dune/Dune_ObjectTGA/VPM_UserModels.ini")),
            (std::vector<std::string>{"[CreatePalette]", "TotalFileSets=1", "FileSet_1=*.tga", "IncludePalette=NONE",
                                      "NumberOfColors=256", "OutputPalFilename=Dune.pal", "OutputCmpFilename=Dune.cmp",
                                      "[TextureMap]", "TotalFileSets=1", "FileSet_1=*.tga",
                                      "OutputFormat_1=CompressedLZW555MM", "OutputTexFilename_1=Dune.tex"}));
  EXPECT_TRUE(pauses.empty()) << "the job is on disk at once: the compiler need not wait for it";
  EXPECT_FALSE(platform::FlushesToDisk(s.UserModelsINIfull, true)) << "the job file is a working file";
  EXPECT_FALSE(platform::FileExists(s.ChangeLogFull)) << "a successful preparation writes nothing to the log";
}

TEST_F(TextureJob, AJobFileThatCannotBeReadBackIsWaitedForUpToTwoSeconds) {
  // The job file, once complete on disk, cannot be read back.
  platform::SetFaultHook([this](platform::FileOp op, const std::string& path) {
    const bool complete =
        path.ends_with("VPM_UserModels.ini") &&
        dir.Read("Dune/Dune_ObjectTGA/VPM_UserModels.ini").find("OutputTexFilename_1") != std::string::npos;
    return op == platform::FileOp::Read && complete ? 70 : 0;
  });
  ProcessMakeCMPfiles(s, main);
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_EQ(std::accumulate(pauses.begin(), pauses.end(), 0), 2000);
}

TEST_F(TextureJob, AnEmptySceneStillGetsAnEmptyFolderAndAJob) {
  ProcessMakeCMPfiles(s, main);
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_EQ(WorkFolder(), std::vector<std::string>{"VPM_UserModels.ini"});
}

TEST_F(TextureJob, MissingSltFilesStopBeforeTheWorkFolderIsTouched) {
  s.GenerateLogFile = true;
  test::WriteSlt(dir, "Models", "Rock", {"Stone.tga"});
  Textures({"Stone.tga"});
  dir.Write("Dune/Dune_ObjectTGA/Old.tga", "old");
  Models({"Ghost", "Rock", "Phantom", "ghost"});
  ProcessMakeCMPfiles(s, main);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{Missing(s.UserModelsPath + "\\Ghost.slt"),
                                                        Missing(s.UserModelsPath + "\\Phantom.slt")}));
  for (const Message& m : messages.messages) EXPECT_EQ(m.icon, MsgIcon::Critical);
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_EQ(WorkFolder(), std::vector<std::string>{"Old.tga"}) << "the stale folder is left as it was";
  EXPECT_TRUE(pauses.empty()) << "no job is handed over: nothing to wait for";
  // The log records the last message in a section of its own.
  EXPECT_NE(dir.Read("Dune/Dune_Changes.txt").find(Missing(s.UserModelsPath + "\\Phantom.slt") + "\r\n"),
            std::string::npos);
}

TEST_F(TextureJob, MissingTexturesAreEachReportedAndTheRestCopied) {
  test::WriteSlt(dir, "Models", "Rock", {"Lost.tga", "Stone.tga"});
  dir.Write("Models/Odd.slt", "[Materials]\r\nNumberOfMaterials=1\r\n[Material - 0]\r\nName=Odd\r\n");  // no TextureMap
  Textures({"Stone.tga"});
  Models({"Rock", "Odd"});
  ProcessMakeCMPfiles(s, main);
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{Missing(s.UserModelsPath + "\\Lost.tga"), Missing(s.UserModelsPath + "\\")}));
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_EQ(WorkFolder(), std::vector<std::string>{"Stone.tga"}) << "no job file after a missing texture";
}

TEST_F(TextureJob, AMaterialCountThatIsNoNumberStopsTheJobNamingTheSlt) {
  for (const char* count : {"abc", "-1", "\" six\""}) {
    SCOPED_TRACE(count);
    messages.messages.clear();
    s.ProcessingError = false;
    dir.Write("Models/Odd.slt", std::string("[Materials]\r\nNumberOfMaterials=") + count +
                                    "\r\n[Material - 0]\r\nTextureMap=Stone.tga\r\n");
    Textures({"Stone.tga"});
    dir.Write("Dune/Dune_ObjectTGA/Old.tga", "old");
    main.ClearList(ctl::Main::lstSCNdata1);
    Models({"Odd"});
    ProcessMakeCMPfiles(s, main);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("13 - "), std::string::npos) << messages.Texts()[0];
    EXPECT_NE(messages.Texts()[0].find(s.UserModelsPath + "\\Odd.slt"), std::string::npos) << messages.Texts()[0];
    EXPECT_TRUE(s.ProcessingError);
    EXPECT_EQ(WorkFolder(), std::vector<std::string>{"Old.tga"}) << "the work folder is left as it was";
  }
}

TEST_F(TextureJob, AMaterialCountPastTheLastMaterialStopsTheJobAtOnceNamingTheSlt) {
  s.GenerateLogFile = true;
  for (const char* count : {"2147483647", "5000000"}) {
    SCOPED_TRACE(count);
    messages.messages.clear();
    s.ProcessingError = false;
    dir.Write("Models/Odd.slt",
              std::string("[Materials]\r\nNumberOfMaterials=") + count +
                  "\r\n[Material - 0]\r\nTextureMap=Stone.tga\r\n[Material - 1]\r\nTextureMap=Bark.tga\r\n");
    Textures({"Stone.tga", "Bark.tga"});
    main.ClearList(ctl::Main::lstSCNdata1);
    Models({"Odd"});
    const auto start = std::chrono::steady_clock::now();
    ProcessMakeCMPfiles(s, main);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    const std::string cut = CountCutText("NumberOfMaterials", count, s.UserModelsPath + "\\Odd.slt", "Material - 1");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{cut});
    EXPECT_TRUE(s.ProcessingError);
    EXPECT_EQ(WorkFolder(), (std::vector<std::string>{"Bark.tga", "Stone.tga"})) << "no job file after the cut";
    const std::string log = platform::ReadFile(s.ChangeLogFull);
    EXPECT_NE(log.find(cut + "\r\n"), std::string::npos) << log;
    platform::DeleteFile(s.ChangeLogFull);
  }
}

TEST_F(TextureJob, WithoutMakeCmpNothingIsPrepared) {
  std::filesystem::remove(dir.Native("Program/makecmp.exe"));
  test::WriteSlt(dir, "Models", "Rock", {"Stone.tga"});
  Textures({"Stone.tga"});
  Models({"Rock"});
  ProcessMakeCMPfiles(s, main);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kMakeCmpMissing});
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_TRUE(WorkFolder().empty());
  EXPECT_TRUE(pauses.empty());
}

TEST_F(TextureJob, AFolderThatCannotBeMadeIsAnUnexpectedError) {
  test::WriteSlt(dir, "Models", "Rock", {"Stone.tga"});
  Textures({"Stone.tga"});
  Models({"Rock"});
  platform::SetFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::CreateFolder ? 70 : 0; });
  ProcessMakeCMPfiles(s, main);
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{"Unexpected error in ProcessMakeCMPfiles \n\n 70 - Permission denied"});
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_TRUE(pauses.empty()) << "an unexpected error skips the pause";
}

// The wait looks before every pause and once more when its time is up.
TEST(PauseUntil, WaitsInStepsUntilReadyOrTheTimeIsUp) {
  struct Case {
    int limit, readyAtLook;  // 0: never ready
    std::vector<int> pauses;
    bool ready;
  };
  // The fourth case: the last look, after the time is up, still counts.
  const Case cases[] = {
      {2000, 1, {}, true},        {2000, 3, {10, 10}, true}, {25, 0, {10, 10, 5}, false},
      {25, 4, {10, 10, 5}, true}, {0, 0, {}, false},
  };
  for (const Case& c : cases) {
    std::vector<int> pauses;
    ScopedServices services;
    services->pause = [&](int ms) { pauses.push_back(ms); };
    int looks = 0;
    EXPECT_EQ(PauseUntil(c.limit, [&] { return ++looks == c.readyAtLook; }), c.ready)
        << c.limit << "/" << c.readyAtLook;
    EXPECT_EQ(pauses, c.pauses) << c.limit << "/" << c.readyAtLook;
  }
}

}  // namespace
