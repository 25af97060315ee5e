// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Installation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Faults.h"
#include "runtime/Messages.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::RegisterInstallation;
using vpm::test::TempDir;
using vpm::test::WriteMachineRegistry;

namespace {

const char* kNoGame =
    "Cannot find the path to MCM2 in the Windows Registry.  Please make sure the program is correctly installed.";
const char* kNoEditor =
    "Cannot find the path to Velloran in the Windows Registry.  Please make sure the program is correctly installed.";
const char* kNoUserModels =
    "Cannot find the path to UserModels.  Please make sure that Velloran is correctly installed.";

class InstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Game/MCM2.exe", "");
    dir.Write("Editor/UserModels/Rock.slt", "[Materials]\r\n");
  }
  void TearDown() override {
    WriteMachineRegistry({});
    platform::SetFaultHook({});
  }
  TempDir dir;
  MessageRecorder recorder;
  ScopedMessenger scoped{&recorder};
  AppState state;
};

TEST_F(InstallationTest, FindsGameEditorAndWritableUserModels) {
  RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
  ASSERT_TRUE(GetInstallPaths(state));
  EXPECT_EQ(state.MCM2Path, dir.Win("Game"));
  EXPECT_EQ(state.VelloranPath, dir.Win("Editor"));
  EXPECT_EQ(state.UserModelsPath, dir.Win("Editor") + "\\UserModels");
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_FALSE(dir.Exists("Editor/UserModels/TestUserModelsPath.jef")) << "the probe file is removed";
}

TEST_F(InstallationTest, EachMissingPieceStopsWithItsOwnMessage) {
  struct Case {
    const char* name;
    std::vector<test::RegValue> values;
    const char* message;
  };
  const std::string game = dir.Win("Game"), editor = dir.Win("Editor");
  const Case cases[] = {
      {"no registry at all", {}, kNoGame},
      {"empty game value",
       {{kMCM2RegKey, "HardDriveRootPath", ""}, {kVelloranRegKey, "HardDriveRootPath", editor}},
       kNoGame},
      {"no editor", {{kMCM2RegKey, "HardDriveRootPath", game}}, kNoEditor},
      {"editor without UserModels",
       {{kMCM2RegKey, "HardDriveRootPath", game}, {kVelloranRegKey, "HardDriveRootPath", dir.Win("Game")}},
       kNoUserModels},
      {"editor on an unmapped drive",
       {{kMCM2RegKey, "HardDriveRootPath", game}, {kVelloranRegKey, "HardDriveRootPath", "Q:\\Velloran"}},
       kNoUserModels},
  };
  for (const auto& c : cases) {
    recorder.messages.clear();
    WriteMachineRegistry(c.values);
    EXPECT_FALSE(GetInstallPaths(state)) << c.name;
    ASSERT_EQ(recorder.messages.size(), 1u) << c.name;
    EXPECT_EQ(recorder.messages[0].text, c.message) << c.name;
    EXPECT_EQ(recorder.messages[0].icon, MsgIcon::Critical) << c.name;
    EXPECT_EQ(recorder.messages[0].title, state.MsgTitle) << c.name;
  }
}

TEST_F(InstallationTest, UserModelsThatIsAFileOrNotWritableStopsStartUp) {
  dir.Write("Editor2/UserModels", "a file, not a folder");
  RegisterInstallation(dir.Win("Game"), dir.Win("Editor2"));
  EXPECT_FALSE(GetInstallPaths(state));
  ASSERT_EQ(recorder.Texts(), std::vector<std::string>{kNoUserModels});

  recorder.messages.clear();
  RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
  platform::SetFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::Write ? 70 : 0; });
  EXPECT_FALSE(GetInstallPaths(state));
  EXPECT_EQ(recorder.Texts(), std::vector<std::string>{kNoUserModels});
}

// Two starts at once probe UserModels with the same file: the one whose probe the other deleted
// first still finds the folder writable.
TEST_F(InstallationTest, AProbeDeletedByAnotherStartStillProvesUserModelsWritable) {
  RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
  platform::SetFaultHook([this](platform::FileOp op, const std::string& winPath) {
    if (op == platform::FileOp::Delete && winPath.find("TestUserModelsPath.jef") != std::string::npos)
      std::filesystem::remove(dir.Native("Editor/UserModels/TestUserModelsPath.jef"));
    return 0;
  });
  EXPECT_TRUE(GetInstallPaths(state));
  EXPECT_TRUE(recorder.Texts().empty()) << recorder.Texts().front();
}

TEST_F(InstallationTest, NumberedCopiesDirectlyInUserModelsBlock) {
  state.UserModelsPath = dir.Win("Editor\\UserModels");
  dir.Write("Editor/UserModels/SLTFiles/Bike_TD_1.slt", "");
  std::vector<std::string> listed;
  EXPECT_TRUE(CheckUserModelsForTDfiles(state, &listed)) << "copies in SLTFiles are where they belong";
  EXPECT_TRUE(listed.empty());

  dir.Write("Editor/UserModels/Bike_TD_1.slt", "");
  dir.Write("Editor/UserModels/rock_td_002.SLT", "");
  dir.Write("Editor/UserModels/Tree_TD_.slb", "");
  EXPECT_FALSE(CheckUserModelsForTDfiles(state, &listed));
  EXPECT_EQ(listed.size(), 2u);
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].text, "Error - There were  2 '*_TD_*.slt' files found in your UserModels folder.");
  EXPECT_EQ(recorder.messages[0].icon, MsgIcon::Critical);
}

}  // namespace
