// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DemoInstallation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/Installation.h"
#include "app/RegistryAccess.h"
#include "controls/View5X5CoordinateMap.h"
#include "headless/ProcessCommand.h"
#include "maps/CoordinateMaps.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "support/ProgramSession.h"
#include "support/ProjectSession.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"

using namespace vpm;

namespace {

class DemoInstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", dir.Native("data").c_str(), 1);
    test::WriteMachineRegistry({});
    test::WriteUserRegistry({});
  }
  void TearDown() override {
    test::WriteMachineRegistry({});
    test::WriteUserRegistry({});
  }
  test::TempDir dir;
};

TEST_F(DemoInstallationTest, IsMadeAndRegisteredWhenNothingIsInstalledAndItsTrackOpensCleanly) {
  DemoResult r = EnsureDemoInstallation();
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.created);
  EXPECT_FALSE(r.realInstall);
  EXPECT_EQ(GetRegStr(kMCM2RegKey, "HardDriveRootPath", Hive::HKLM), r.rootWin + "\\MCM2");
  EXPECT_EQ(GetRegStr(kVelloranRegKey, "HardDriveRootPath", Hive::HKLM), r.rootWin + "\\Velloran");
  EXPECT_EQ(GetRegStr("Software\\Velloran Project Manager", "DefaultDir", Hive::HKCU),
            r.rootWin + "\\Tracks\\DemoTrack");
  EXPECT_EQ(platform::ListFiles(r.rootWin + "\\Velloran\\UserModels\\*.slt").size(), 3u);

  AppState install;
  ASSERT_TRUE(GetInstallPaths(install));
  test::ProjectSession session(install.UserModelsPath);
  ASSERT_TRUE(session.Open(r.trackPrjWin));
  for (const auto& m : session.messages.messages) {
    EXPECT_NE(m.icon, MsgIcon::Critical) << m.text;
    EXPECT_NE(m.icon, MsgIcon::Exclamation) << m.text;
  }
  EXPECT_TRUE(platform::FileExists(session.state.SoundINIfull)) << "its sounds were taken into a Sound INI file";
  EXPECT_EQ(session.state.SLTcount, 5);
  EXPECT_EQ(session.state.EventType, 2);
}

TEST_F(DemoInstallationTest, ARegisteredInstallationWinsAndIsNeverTouched) {
  test::RegisterInstallation("C:\\Games\\MCM2", "C:\\Games\\Velloran");
  DemoResult r = EnsureDemoInstallation();
  EXPECT_TRUE(r.realInstall);
  EXPECT_FALSE(r.created);
  EXPECT_FALSE(std::filesystem::exists(dir.Native("data"))) << "no demo files are made";
  EXPECT_EQ(GetRegStr(kMCM2RegKey, "HardDriveRootPath", Hive::HKLM), "C:\\Games\\MCM2");
}

// Only one of the two registered (the game, or the editor): the demo stands in for the missing one
// and the path the user registered stays as it was.
TEST_F(DemoInstallationTest, APartialRegistrationKeepsThePathTheUserRegistered) {
  for (bool gameRegistered : {true, false}) {
    const char* key = gameRegistered ? kMCM2RegKey : kVelloranRegKey;
    const char* other = gameRegistered ? kVelloranRegKey : kMCM2RegKey;
    test::WriteMachineRegistry({{key, "HardDriveRootPath", "C:\\Games\\Mine"}});
    DemoResult r = EnsureDemoInstallation();
    ASSERT_EQ(r.error, "") << gameRegistered;
    EXPECT_EQ(GetRegStr(key, "HardDriveRootPath", Hive::HKLM), "C:\\Games\\Mine") << gameRegistered;
    EXPECT_EQ(GetRegStr(other, "HardDriveRootPath", Hive::HKLM), r.rootWin + (gameRegistered ? "\\Velloran" : "\\MCM2"))
        << gameRegistered;
  }
}

TEST_F(DemoInstallationTest, ASecondRunKeepsTheUsersChangesToTheSampleTrack) {
  DemoResult r = EnsureDemoInstallation();
  ASSERT_EQ(r.error, "");
  const std::string scn = r.rootWin + "\\Tracks\\DemoTrack\\DemoTrack.scn";
  platform::WriteFileAtomic(scn, "[SceneInfo]\r\nEventType=BAJA\r\n");
  DemoResult again = EnsureDemoInstallation();
  EXPECT_EQ(again.error, "");
  EXPECT_FALSE(again.realInstall) << "our own demo is not taken for a real installation";
  EXPECT_EQ(platform::ReadFile(scn), "[SceneInfo]\r\nEventType=BAJA\r\n");
}

// What vpm-demo prints is a path the user can paste into the system's file dialog.
TEST_F(DemoInstallationTest, TellsTheSampleTrackAsANativePath) {
  DemoResult r = EnsureDemoInstallation();
  ASSERT_EQ(r.error, "");
  const std::string native = *platform::ToNative(r.trackPrjWin);
  for (const std::string& summary : {DemoSummary(r), DemoSummary(EnsureDemoInstallation())}) {
    EXPECT_NE(summary.find("Open the sample track: " + native + "\n"), std::string::npos) << summary;
    EXPECT_EQ(summary.find(":\\"), std::string::npos) << "no Windows path: " << summary;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(native));
  EXPECT_EQ(native, DemoFolderNative() + "/Tracks/DemoTrack/DemoTrack.prj");
}

// The coordinate map of the demo's national track reads its terrain from the scene.
TEST_F(DemoInstallationTest, ItsCoordinateMapNeedsNoDefaults) {
  DemoResult r = EnsureDemoInstallation();
  ASSERT_EQ(r.error, "");
  AppState install;
  ASSERT_TRUE(GetInstallPaths(install));
  test::ProjectSession session(install.UserModelsPath);
  ASSERT_TRUE(session.Open(r.trackPrjWin));
  session.messages.messages.clear();
  ViewCoordinateMapClicked(session.state, session.host);
  EXPECT_TRUE(session.Texts().empty()) << ::testing::PrintToString(session.Texts());
  EXPECT_EQ(session.host.Form(forms::kView5X5CoordinateMap).Caption(ctl::View5X5CoordinateMap::lbl55), "(3840,3840)");
  EXPECT_EQ(session.host.Form(forms::kView5X5CoordinateMap).Caption(ctl::View5X5CoordinateMap::lbl22), "(1536,1536)");
}

// Both kinds of run complete on the fresh demo: one without textures finds the texture results
// its INI names, one with textures makes them afresh with the texture compiler stand-in.
TEST_F(DemoInstallationTest, ItsTrackProcessesCleanlyWithAndWithoutTextures) {
  DemoResult r = EnsureDemoInstallation();
  ASSERT_EQ(r.error, "");
  const std::string prj = *platform::ToNative(r.trackPrjWin);
  const std::string program = dir.Native("Program");
  std::filesystem::create_directories(program);
  std::filesystem::copy_file(test::MakeCmpStandIn(), program + "/makecmp.exe");
  ScopedServices services;
  services->appLocation = AppLocation{*platform::ToWindows(program), "vpm"};
  for (const auto& args :
       std::vector<std::vector<std::string>>{{prj, "--no-textures"}, {prj}, {prj, "--no-textures"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    std::ostringstream out, err;
    EXPECT_EQ(RunProcessCommand(args, out, err), kExitComplete) << err.str();
    EXPECT_EQ(err.str().find("Errors found"), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("VPM Processing Complete!"), std::string::npos);
  }
  for (const char* ext : {".pal", ".cmp", ".tex"})
    EXPECT_TRUE(std::filesystem::is_regular_file(DemoFolderNative() + "/Tracks/DemoTrack/DemoTrack" + ext)) << ext;
}

}  // namespace
