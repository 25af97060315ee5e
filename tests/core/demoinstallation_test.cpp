#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/DemoInstallation.h"
#include "app/Installation.h"
#include "app/RegistryAccess.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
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

}  // namespace
