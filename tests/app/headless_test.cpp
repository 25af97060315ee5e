// SPDX-License-Identifier: GPL-3.0-or-later
// `vpm process PROJECT.prj [options]`: the same start-up, opening and processing as the window,
// from a command line, with messages on standard error and the exit code telling the outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "headless/ProcessCommand.h"
#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "processing/TextureJob.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"
#include "support/TextureFixture.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Game/MCM2.exe", "");
    std::filesystem::create_directories(dir.Native("Editor/UserModels"));
    test::RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
    // The file checker has its own tests; here it would only ask for files the fixtures lack.
    test::WriteUserRegistry({{"Software\\Velloran Project Manager\\Settings", "RunFileChecker", "0"}});
  }
  void TearDown() override {
    test::WriteMachineRegistry({});
    test::WriteUserRegistry({});
  }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunProcessCommand(args, out, err);
  }
  std::vector<std::string> ErrLines() const { return test::Lines(err.str()); }
  std::string Scn(const ProjectFixture& p, const char* section, const char* key) {
    return GetINIString(section, key, p.Win(".scn"));
  }

  TempDir dir;
  std::ostringstream out, err;
};

TEST_F(Headless, HelpNamesEveryOption) {
  EXPECT_EQ(Run({"--help"}), 0);
  for (const char* option : {"--cube", "--fog", "--ambient", "--sun-color", "--sun ", "--crowd", "--start-gate",
                             "--30sec-man", "--hidef", "--no-textures", "--update-prj", "--read-only", "--writable"})
    EXPECT_NE(out.str().find(option), std::string::npos) << option;
  EXPECT_TRUE(err.str().empty());
}

TEST_F(Headless, AWrongCommandLineIsAUsageError) {
  const std::vector<std::vector<std::string>> lines = {{},
                                                       {"--no-textures"},
                                                       {"a.prj", "b.prj"},
                                                       {"a.prj", "--frobnicate"},
                                                       {"a.prj", "--cube"},
                                                       {"a.prj", "--fog", "1,2"},
                                                       {"a.prj", "--fog", "1000,1,1"},
                                                       {"a.prj", "--ambient", "-5"},
                                                       {"a.prj", "--sun", "90"},
                                                       {"a.prj", "--sun", "123456,1"},
                                                       {"a.prj", "--crowd", "yes"},
                                                       {"a.prj", "--read-only", "ini,pdf"},
                                                       {"a.prj", "--read-only", "ini", "--writable", "INI"},
                                                       {"a.prj", "--hidef=1"}};
  for (const auto& args : lines) {
    EXPECT_EQ(Run(args), 64) << ::testing::PrintToString(args);
    EXPECT_EQ(err.str().rfind("vpm process: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("Try 'vpm process --help'."), std::string::npos);
  }
}

TEST_F(Headless, ProcessesWithTheOptionsGiven) {
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  const int code =
      Run({p.Native(".prj"), "--no-textures", "--cube", "Own.cub", "--fog", "300,20,5", "--ambient=128", "--sun",
           "360,95", "--sun-color", "1,2,3", "--crowd", "off", "--30sec-man", "--read-only", "ini,scn"});
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(out.str(), "VPM Processing Complete!\n");
  EXPECT_TRUE(err.str().empty()) << err.str();
  EXPECT_EQ(Scn(p, "Environment", "CubeFile"), "Own.cub");
  EXPECT_EQ(Scn(p, "Fog", "ColorRGB"), "255,20,5") << "typed values go through the boxes' rules";
  EXPECT_EQ(Scn(p, "Light1", "ColorRGB"), "128,128,128");
  EXPECT_EQ(Scn(p, "Light2", "ColorRGB"), "1,2,3");
  EXPECT_EQ(Scn(p, "Light2", "TargetPosition"), "1800.000000,-372.957213,801.000000") << "heading 0, pitch 89.9";
  EXPECT_EQ(Scn(p, "Sounds", "CrowdPresent"), "F");
  EXPECT_EQ(Scn(p, "Animations", "NumberOfAnimations"), "1");
  EXPECT_EQ(GetINIString("ResourceFiles", "FileSet_8", p.Win(".ini")), "Own.cub");
  EXPECT_TRUE(platform::GetAttr(p.Win(".ini")) & platform::kAttrReadOnly);
  EXPECT_TRUE(platform::GetAttr(p.Win(".scn")) & platform::kAttrReadOnly);
  EXPECT_TRUE(dir.Exists("Dune/Dune_Changes.txt")) << "the log is written, not opened";
}

TEST_F(Headless, WarningsOfTheWindowGoToStandardErrorOnePerLine) {
  ProjectFixture p(dir);
  p.Ini("ResourceFiles", "RootPath", "C:\\Elsewhere");
  p.Write();
  EXPECT_EQ(Run({p.Native(".prj"), "--no-textures", "--start-gate"}), 0);
  EXPECT_EQ(ErrLines(),
            (std::vector<std::string>{
                "warning: WARNING: The RootPath in your INI file does not match your current project location!",
                "warning: WARNING: The Start Gate only appears on Supercross tracks. You will need to copy "
                "the ENV file to your \\Zodirezi\\SX folder for this to work."}));
}

TEST_F(Headless, TakesTheProjectByItsWindowsPathToo) {
  ProjectFixture p(dir);
  p.Write();
  EXPECT_EQ(Run({p.Win(".prj"), "--no-textures"}), 0) << err.str();
  EXPECT_EQ(out.str(), "VPM Processing Complete!\n");
}

TEST_F(Headless, TexturesTickedWithoutMakeCmpEndWithErrors) {
  ProjectFixture p(dir);
  p.Write();
  std::filesystem::create_directories(dir.Native("Program"));
  ScopedServices services;
  services->appLocation = AppLocation{dir.Win("Program"), "vpm"};
  EXPECT_EQ(Run({p.Native(".prj")}), 1);
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(ErrLines(), std::vector<std::string>{std::string("critical: ") + kMakeCmpMissing});
}

TEST_F(Headless, TexturesAreBuiltByMakeCmpBesideTheProgram) {
  ProjectFixture p(dir);
  p.Models(2, "Rock.slt");
  p.Write();
  test::WriteSlt(dir, "Editor/UserModels", "Rock", {"Rock.tga"});
  dir.Write("Editor/UserModels/Rock.tga", test::SmallTga(3));
  std::filesystem::create_directories(dir.Native("Program"));
  std::filesystem::copy_file(test::MakeCmpStandIn(), dir.Native("Program/makecmp.exe"));
  ScopedServices services;
  services->appLocation = AppLocation{dir.Win("Program"), "vpm"};
  EXPECT_EQ(Run({p.Native(".prj")}), 0) << err.str();
  EXPECT_EQ(out.str(), "VPM Processing Complete!\n");
  for (const char* result : {".pal", ".cmp", ".tex"}) EXPECT_FALSE(p.Read(result).empty()) << result;
}

TEST_F(Headless, ARunStoppedBeforeItStartsChangesNothing) {
  ProjectFixture p(dir);
  p.ScnRemove("Environment", "CubeFile");
  p.Write();
  const std::string scn = p.Read(".scn");
  EXPECT_EQ(Run({p.Native(".prj"), "--no-textures"}), 1);
  EXPECT_EQ(ErrLines(), (std::vector<std::string>{"warning: Error reading CubeFile in SCN file.",
                                                  "warning: Please enter a Cube file"}));
  EXPECT_EQ(p.Read(".scn"), scn);
}

TEST_F(Headless, AnOptionTheWindowDoesNotOfferIsRefused) {
  ProjectFixture p(dir);  // National: the high-definition box is only for Quarry tracks
  p.Write();
  const std::string scn = p.Read(".scn");
  EXPECT_EQ(Run({p.Native(".prj"), "--no-textures", "--hidef"}), 1);
  EXPECT_EQ(err.str(), "vpm process: --hidef: \"High Definition Track\" cannot be changed for this project\n");
  EXPECT_EQ(p.Read(".scn"), scn);
  EXPECT_EQ(Run({p.Native(".prj"), "--no-textures", "--writable", "trn"}), 0) << "a box already unticked is fine";
}

TEST_F(Headless, ARefusedProjectAndAFailedStartUpExitWith2) {
  ProjectFixture p(dir);
  p.Without(".ini").Write();
  EXPECT_EQ(Run({p.Native(".prj")}), 2);
  EXPECT_EQ(err.str(), "critical: Cannot find: Dune.ini  Please verify your project files.\n");
  EXPECT_EQ(Run({dir.Native("nowhere.prj")}), 2);
  EXPECT_NE(err.str().find("cannot find the project file"), std::string::npos);
  test::WriteMachineRegistry({});
  EXPECT_EQ(Run({p.Native(".prj")}), 2);
  EXPECT_EQ(
      err.str(),
      "critical: Cannot find the path to MCM2 in the Windows Registry.  Please make sure the program is correctly "
      "installed.\n");
}

}  // namespace
