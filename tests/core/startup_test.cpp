// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "app/AppState.h"
#include "app/Installation.h"
#include "app/MainWindowReset.h"
#include "app/RegistryAccess.h"
#include "controls/AdvancedSettings.h"
#include "controls/Main.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "shell/ValueHost.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::RegValue;
using vpm::test::TempDir;

namespace {

const std::string kApp = "Software\\Velloran Project Manager";

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Game/MCM2.exe", "");
    dir.Write("Editor/UserModels/Rock.slt", "");
    test::RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
    test::WriteUserRegistry({});
    host.Form(forms::kAdvancedSettings).Declare(ctl::AdvancedSettings::chkShowDebugLists).visible = false;
    host.Form(forms::kAdvancedSettings).Declare(ctl::AdvancedSettings::chkShowDebugLists).enabled = false;
    host.Form(forms::kMain).Declare(ctl::Main::btnBrowseProjectFile).enabled = false;
    host.Wire(state);
  }
  void TearDown() override {
    test::WriteMachineRegistry({});
    test::WriteUserRegistry({});
  }
  TempDir dir;
  AppState state;
  ValueHost host;
  MessageRecorder recorder;
  ScopedMessenger scoped{&recorder};
};

TEST_F(StartupTest, StartsInOrderAndWaitsWithBrowseEnabled) {
  Main(state, host);
  EXPECT_FALSE(host.ShuttingDown());
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_DOUBLE_EQ(state.PI, std::acos(-1.0));
  EXPECT_EQ(state.MsgTitle, "Velloran Project Manager");
  EXPECT_EQ(state.DefaultDir, platform::CurDir()) << "no DefaultDir stored: the current folder";
  const std::vector<std::string> order = {forms::kAdvancedSettings, forms::kMain, forms::kBackUpProject,
                                          forms::kObjectSoundOptions, forms::kOpenFile, forms::kOptionalFiles,
                                          forms::kRestoreBackUp, forms::kSoundOptions, forms::kStaticSoundOptions,
                                          forms::kView3X3CoordinateMap, forms::kView5X5CoordinateMap, forms::kReadPRJ};
  EXPECT_EQ(host.loaded, order) << "frmRunMakeCmp is loaded only when used";
  ValueFormView& main = host.Form(forms::kMain);
  EXPECT_EQ(main.HeightTwips(), kMainWindowHeight);
  EXPECT_EQ(main.Caption(ctl::Main::lblVersion), "Version 1.1");
  EXPECT_TRUE(main.Visible(forms::kMain));
  EXPECT_TRUE(state.MainWindowReady);
  EXPECT_EQ(main.Value(ctl::Main::chkProcessTextures), 1) << "the window was reset";
  EXPECT_TRUE(main.Enabled(ctl::Main::btnBrowseProjectFile));
  ASSERT_EQ(main.ListCount(ctl::Main::comboCubeFile), 14);
  EXPECT_EQ(main.ListItem(ctl::Main::comboCubeFile, 0), "Burn03.cub");
  EXPECT_EQ(main.ListItem(ctl::Main::comboCubeFile, 13), "wind01.cub");
  EXPECT_FALSE(host.Form(forms::kAdvancedSettings).Visible(ctl::AdvancedSettings::chkShowDebugLists));
  EXPECT_TRUE(state.GenerateLogFile) << "settings were loaded";
}

TEST_F(StartupTest, StoredDefaultDirAndDebugSwitch) {
  struct Case {
    const char* defaultDir;
    const char* allow;
    bool allowed;
  } cases[] = {{"C:\\Tracks", "1", true}, {"", "1 ", false}, {"D:\\x", "true", false}, {"", "", false}};
  for (const auto& c : cases) {
    AppState s;
    ValueHost h;
    h.Form(forms::kAdvancedSettings).Declare(ctl::AdvancedSettings::chkShowDebugLists).visible = false;
    test::WriteUserRegistry({{kApp, "DefaultDir", c.defaultDir}, {kApp, "AllowDebugLists", c.allow}});
    Main(s, h);
    EXPECT_EQ(s.DefaultDir, *c.defaultDir ? std::string(c.defaultDir) : platform::CurDir()) << c.defaultDir;
    EXPECT_EQ(s.AllowDebugLists, c.allowed) << '"' << c.allow << '"';
    EXPECT_EQ(h.Form(forms::kAdvancedSettings).Visible(ctl::AdvancedSettings::chkShowDebugLists), c.allowed) << c.allow;
  }
}

TEST_F(StartupTest, MissingInstallationOrNumberedCopiesEndTheProgram) {
  test::WriteMachineRegistry({});
  Main(state, host);
  EXPECT_TRUE(host.ShuttingDown());
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_FALSE(host.Form(forms::kMain).Visible(forms::kMain)) << "every window is unloaded";
  EXPECT_FALSE(host.Form(forms::kMain).Enabled(ctl::Main::btnBrowseProjectFile) &&
               host.Form(forms::kMain).ListCount(ctl::Main::comboCubeFile) > 0)
      << "start-up stops at the failed check";

  AppState s2;
  ValueHost h2;
  recorder.messages.clear();
  test::RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
  dir.Write("Editor/UserModels/Bike_TD_1.slt", "");
  Main(s2, h2);
  EXPECT_TRUE(h2.ShuttingDown());
  EXPECT_EQ(recorder.Texts(),
            std::vector<std::string>{"Error - There were  1 '*_TD_*.slt' files found in your UserModels folder."});
  EXPECT_EQ(h2.Form(forms::kMain).ListCount(ctl::Main::fList), 1);
}

TEST_F(StartupTest, ExitButtonAndCloseBoxEndTheProgram) {
  Main(state, host);
  host.Form(forms::kMain).Click(ctl::Main::btnExit);
  EXPECT_TRUE(host.ShuttingDown());
}

TEST_F(StartupTest, QuittingDoesNotStoreAViewChangesClick) {
  Main(state, host);
  ValueFormView& main = host.Form(forms::kMain);
  main.SetEnabled(ctl::Main::chkViewChanges, true);
  main.SetValue(ctl::Main::chkViewChanges, 0);
  EXPECT_FALSE(state.ViewChanges);
  main.Click(ctl::Main::btnExit);
  EXPECT_EQ(GetRegStr(kApp + "\\Settings", "ViewChanges", Hive::HKCU), "");
}

TEST_F(StartupTest, ADamagedSettingsFileIsReportedAndKept) {
  static const char kGarbage[] = "\x7f" "ELF\x01\x02 not a registry file\0\xff";
  const std::string garbage(kGarbage, sizeof kGarbage - 1);
  {
    std::FILE* f = std::fopen(platform::UserRegistryFile().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(garbage.data(), 1, garbage.size(), f);
    std::fclose(f);
  }
  platform::RegReload();
  Main(state, host);
  EXPECT_FALSE(host.ShuttingDown()) << "the program still starts, with default settings";
  EXPECT_TRUE(state.GenerateLogFile);
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_NE(recorder.messages[0].text.find("cannot be read"), std::string::npos);
  host.Form(forms::kAdvancedSettings).Click(ctl::AdvancedSettings::OKButton);
  std::FILE* f = std::fopen(platform::UserRegistryFile().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string back(64, '\0');
  back.resize(std::fread(back.data(), 1, back.size(), f));
  std::fclose(f);
  EXPECT_EQ(back, garbage) << "saving the settings leaves the damaged file as it was";
}

TEST(InternalCubes, CheckIgnoresCase) {
  EXPECT_TRUE(CheckInternalCUBfile("terra01.CUB"));
  EXPECT_TRUE(CheckInternalCUBfile("WIND01.cub"));
  EXPECT_FALSE(CheckInternalCUBfile("Terra02.cub"));
  EXPECT_FALSE(CheckInternalCUBfile(""));
}

}  // namespace
