// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "platform/FileSystem.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;

namespace {

const std::string kStartGateWarning =
    "WARNING: The Start Gate only appears on Supercross tracks. You will need to copy the ENV file to your "
    "\\Zodirezi\\SX folder for this to work.";

// A session with the default project open (fog 180,190,200, ambient 96, sun 255,240,200).
class OptionControls : public ::testing::Test {
 protected:
  void Open(const std::string& event = "NATIONAL") {
    project.Event(event);
    ASSERT_TRUE(s.Open(project.Write()));
    s.messages.messages.clear();
  }
  ValueFormView& M() { return s.Main(); }
  TempDir dir;
  ProjectFixture project{dir};
  ProjectSession s;
};

TEST_F(OptionControls, ThreeEditorsOfAChannelStayEqual) {
  Open();
  M().SetValue(ctl::Main::chkModifyFogColor, 1);
  M().SetText(ctl::Main::mskColorRGB_Red, "12");
  EXPECT_EQ(M().Value(ctl::Main::sldColorRGB_Red), 12);
  EXPECT_EQ(M().Value(ctl::Main::vscrlColorRGB_Red), 12);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowColor), RGB(12, 190, 200));

  M().SetValue(ctl::Main::sldColorRGB_Green, 40);
  EXPECT_EQ(M().Text(ctl::Main::mskColorRGB_Green), "40");
  EXPECT_EQ(M().Value(ctl::Main::vscrlColorRGB_Green), 40);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowColor), RGB(12, 40, 200));

  M().SetValue(ctl::Main::vscrlColorRGB_Blue, 255);  // the top of the scroll bar
  EXPECT_EQ(M().Text(ctl::Main::mskColorRGB_Blue), "255");
  EXPECT_EQ(M().Value(ctl::Main::sldColorRGB_Blue), 255);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowColor), RGB(12, 40, 255));

  M().SetValue(ctl::Main::vscrlSunColorRGB_Red, 0);
  EXPECT_EQ(M().Text(ctl::Main::mskSunColorRGB_Red), "0");
  EXPECT_EQ(M().Value(ctl::Main::sldSunColorRGB_Red), 0);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowSunColor), RGB(0, 240, 200));
}

TEST_F(OptionControls, TypedColourValuesAreClampedAndAnEmptyBoxChangesNothing) {
  Open();
  M().SetText(ctl::Main::mskColorRGB_Red, "300");
  EXPECT_EQ(M().Text(ctl::Main::mskColorRGB_Red), "255");
  EXPECT_EQ(M().Value(ctl::Main::sldColorRGB_Red), 255);
  EXPECT_EQ(M().Value(ctl::Main::vscrlColorRGB_Red), 255);

  M().SetText(ctl::Main::mskSunColorRGB_Green, "");
  EXPECT_EQ(M().Value(ctl::Main::sldSunColorRGB_Green), 240);
  EXPECT_EQ(M().Value(ctl::Main::vscrlSunColorRGB_Green), 240);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowSunColor), RGB(255, 240, 200));

  M().SetText(ctl::Main::mskAmbientColor, "999");
  EXPECT_EQ(M().Text(ctl::Main::mskAmbientColor), "255");
  EXPECT_EQ(M().Value(ctl::Main::vscrlAmbientColor), 255);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowAmbientColor), RGB(255, 255, 255));

  M().SetValue(ctl::Main::vscrlAmbientColor, 17);
  EXPECT_EQ(M().Text(ctl::Main::mskAmbientColor), "17");
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowAmbientColor), RGB(17, 17, 17));

  M().SetText(ctl::Main::mskAmbientColor, "");
  EXPECT_EQ(M().Value(ctl::Main::vscrlAmbientColor), 17);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowAmbientColor), RGB(17, 17, 17));
}

TEST_F(OptionControls, ModifySwitchesUnlockAndRestoreWhatTheSceneHoldsNow) {
  Open();
  M().SetValue(ctl::Main::chkModifyFogColor, 1);
  for (const char* n : {ctl::Main::mskColorRGB_Red, ctl::Main::sldColorRGB_Green, ctl::Main::vscrlColorRGB_Blue})
    EXPECT_TRUE(M().Enabled(n)) << n;
  M().SetText(ctl::Main::mskColorRGB_Red, "5");
  // The scene file changes after opening; unticking restores the file's values, not those of
  // the opening.
  project.Scn("Fog", "ColorRGB", "1,2,3").Write();
  M().SetValue(ctl::Main::chkModifyFogColor, 0);
  for (const char* n : {ctl::Main::mskColorRGB_Red, ctl::Main::sldColorRGB_Green, ctl::Main::vscrlColorRGB_Blue})
    EXPECT_FALSE(M().Enabled(n)) << n;
  EXPECT_EQ(M().Text(ctl::Main::mskColorRGB_Red), "1");
  EXPECT_EQ(M().Text(ctl::Main::mskColorRGB_Green), "2");
  EXPECT_EQ(M().Value(ctl::Main::sldColorRGB_Blue), 3);
  EXPECT_EQ(M().Value(ctl::Main::vscrlColorRGB_Blue), 3);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowColor), RGB(1, 2, 3));

  M().SetValue(ctl::Main::chkModifySunColor, 1);
  EXPECT_TRUE(M().Enabled(ctl::Main::mskSunColorRGB_Blue));
  M().SetValue(ctl::Main::vscrlSunColorRGB_Red, 9);
  project.ScnRemove("Light2", "ColorRGB").Write();
  M().SetValue(ctl::Main::chkModifySunColor, 0);
  EXPECT_EQ(M().Text(ctl::Main::mskSunColorRGB_Red), "0") << "a missing value restores as 0";
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowSunColor), RGB(0, 0, 0));

  M().SetValue(ctl::Main::chkModifyAmbientColor, 1);
  EXPECT_TRUE(M().Enabled(ctl::Main::mskAmbientColor));
  EXPECT_TRUE(M().Enabled(ctl::Main::vscrlAmbientColor));
  M().SetValue(ctl::Main::vscrlAmbientColor, 200);
  M().SetValue(ctl::Main::chkModifyAmbientColor, 0);
  EXPECT_FALSE(M().Enabled(ctl::Main::mskAmbientColor));
  EXPECT_EQ(M().Text(ctl::Main::mskAmbientColor), "96");
  EXPECT_EQ(M().Value(ctl::Main::vscrlAmbientColor), 96);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowAmbientColor), RGB(96, 96, 96));
  EXPECT_TRUE(s.Texts().empty());
}

TEST_F(OptionControls, SunLocationSwitchRefillsFromTheSceneAndCapsSilently) {
  Open();
  M().SetValue(ctl::Main::chkModifySunLocation, 1);
  EXPECT_TRUE(M().Enabled(ctl::Main::mskHeading));
  EXPECT_TRUE(M().Enabled(ctl::Main::mskPitch));
  M().SetText(ctl::Main::mskHeading, "12");
  project.Scn("Light2", "TargetPosition", "1799.000000,-1000.000000,801.000000").Write();
  M().SetValue(ctl::Main::chkModifySunLocation, 0);
  EXPECT_FALSE(M().Enabled(ctl::Main::mskHeading));
  EXPECT_EQ(M().Text(ctl::Main::mskHeading), "315");
  EXPECT_EQ(M().Text(ctl::Main::mskPitch), "89.9");
  EXPECT_TRUE(s.Texts().empty()) << "no pitch warning here";

  M().SetValue(ctl::Main::chkModifySunLocation, 1);
  project.ScnRemove("Light2", "TargetPosition").Write();
  M().SetValue(ctl::Main::chkModifySunLocation, 0);
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Error reading Sun Location(Light2) in SCN file."});
  EXPECT_EQ(M().Text(ctl::Main::mskHeading), "315") << "the boxes keep their values";
}

TEST_F(OptionControls, HeadingAndPitchRules) {
  Open();
  M().SetValue(ctl::Main::chkModifySunLocation, 1);
  struct Case {
    const char* box;
    const char* typed;
    const char* afterChange;
    const char* afterLeaving;
  } cases[] = {
      {ctl::Main::mskHeading, "360", "0", "0"},
      {ctl::Main::mskHeading, "359.94", "359.94", "359.9"},
      {ctl::Main::mskHeading, "-1", "0", "0"},
      {ctl::Main::mskHeading, "12.34", "12.34", "12.3"},
      {ctl::Main::mskHeading, "7", "7", "7"},
      {ctl::Main::mskHeading, "12.25", "12.25", "12.2"},
      {ctl::Main::mskPitch, "90", "89.9", "89.9"},
      {ctl::Main::mskPitch, "-5", "0", "0"},
      {ctl::Main::mskPitch, "45.55", "45.55", "45.6"},
      {ctl::Main::mskPitch, "89.9", "89.9", "89.9"},
      {ctl::Main::mskPitch, "", "", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    M().SetText(c.box, "1");
    M().SetText(c.box, c.typed);
    EXPECT_EQ(M().Text(c.box), c.afterChange);
    M().onLostFocus(c.box);
    EXPECT_EQ(M().Text(c.box), c.afterLeaving);
  }
}

TEST_F(OptionControls, HeadingRoundedTo360OnLeavingBecomesZero) {
  Open();
  M().SetValue(ctl::Main::chkModifySunLocation, 1);
  M().SetText(ctl::Main::mskHeading, "359.96");
  M().onLostFocus(ctl::Main::mskHeading);
  // 359.96 rounds to 360, which the change rule turns into 0 at once.
  EXPECT_EQ(M().Text(ctl::Main::mskHeading), "0");
}

TEST_F(OptionControls, SkyCubeSwitch) {
  Open();
  for (int value : {1, 2}) {
    M().SetValue(ctl::Main::chkAddCubeFile, value);
    for (const char* n : {ctl::Main::txtCubeFile, ctl::Main::comboCubeFile, ctl::Main::btnBrowseCubeFile})
      EXPECT_TRUE(M().Enabled(n)) << n;
  }
  M().SetText(ctl::Main::comboCubeFile, "wind01.cub");
  project.Scn("Environment", "CubeFile", "Terra16.cub").Write();
  M().SetValue(ctl::Main::chkAddCubeFile, 0);
  for (const char* n : {ctl::Main::txtCubeFile, ctl::Main::comboCubeFile, ctl::Main::btnBrowseCubeFile})
    EXPECT_FALSE(M().Enabled(n)) << n;
  EXPECT_EQ(M().Text(ctl::Main::txtCubeFile), "Terra16.cub");
  EXPECT_EQ(M().Text(ctl::Main::comboCubeFile), "Terra16.cub");
}

TEST_F(OptionControls, SupercrossLinksTheAnimations) {
  Open("SUPERCROSS");
  M().SetValue(ctl::Main::chkAddStartGate, 1);
  EXPECT_EQ(M().Value(ctl::Main::chkAdd30secMan), 1);
  M().SetValue(ctl::Main::chkAddStartGate, 0);
  EXPECT_EQ(M().Value(ctl::Main::chkAdd30secMan), 0);
  M().SetValue(ctl::Main::chkAdd30secMan, 1);
  EXPECT_EQ(M().Value(ctl::Main::chkAddStartGate), 1);
  M().SetValue(ctl::Main::chkAdd30secMan, 0);
  EXPECT_EQ(M().Value(ctl::Main::chkAddStartGate), 0);
  EXPECT_TRUE(s.Texts().empty());
}

TEST_F(OptionControls, ElsewhereTheStartGateWarns) {
  Open("NATIONAL");
  M().SetValue(ctl::Main::chkAdd30secMan, 1);
  EXPECT_EQ(M().Value(ctl::Main::chkAddStartGate), 0);
  M().SetValue(ctl::Main::chkAddStartGate, 1);
  ASSERT_EQ(s.Texts(), std::vector<std::string>{kStartGateWarning});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(M().Value(ctl::Main::chkAddStartGate), 1) << "the box stays checked";
  M().SetValue(ctl::Main::chkAddStartGate, 0);
  EXPECT_EQ(M().Value(ctl::Main::chkAdd30secMan), 1);
  EXPECT_EQ(s.Texts().size(), 1u);
}

TEST_F(OptionControls, ReadOnlyBoxesChangeTheFilesAtOnce) {
  Open();
  struct Case {
    const char* box;
    const char* suffix;
  } cases[] = {{ctl::Main::chkPRJfileReadOnly, ".prj"},
               {ctl::Main::chkINIfileReadOnly, ".ini"},
               {ctl::Main::chkSCNfileReadOnly, ".scn"},
               {ctl::Main::chkTDFfileReadOnly, ".tdf"},
               {ctl::Main::chkTRNfileReadOnly, ".trn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    M().SetValue(c.box, 1);
    EXPECT_EQ(platform::GetAttr(project.Win(c.suffix)), 33);
    M().SetValue(c.box, 0);
    EXPECT_EQ(platform::GetAttr(project.Win(c.suffix)), 32);
  }
  // A disabled box acts on nothing.
  M().SetEnabled(ctl::Main::chkPRJfileReadOnly, false);
  M().SetValue(ctl::Main::chkPRJfileReadOnly, 1);
  EXPECT_EQ(platform::GetAttr(project.Win(".prj")), 32);
  // A file that went away is reported, not a crash.
  std::filesystem::remove(project.Native(".trn"));
  M().SetValue(ctl::Main::chkTRNfileReadOnly, 1);
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Unexpected error in chkTRNfileReadOnly_Click: File not found ( 53)"});
}

TEST_F(OptionControls, SwitchesDoNothingWhileTheWindowIsBeingReset) {
  Open("SUPERCROSS");
  M().SetValue(ctl::Main::chkModifyFogColor, 1);
  M().SetValue(ctl::Main::chkSCNfileReadOnly, 1);
  M().SetValue(ctl::Main::chkAddStartGate, 1);
  ASSERT_EQ(platform::GetAttr(project.Win(".scn")), 33);
  s.state.MainWindowReady = false;
  M().SetValue(ctl::Main::chkSCNfileReadOnly, 0);
  M().SetValue(ctl::Main::chkModifyFogColor, 0);
  M().SetValue(ctl::Main::chkAddStartGate, 0);
  EXPECT_EQ(platform::GetAttr(project.Win(".scn")), 33);
  EXPECT_TRUE(M().Enabled(ctl::Main::mskColorRGB_Red));
  EXPECT_EQ(M().Value(ctl::Main::chkAdd30secMan), 1);
  // The colour editors always act.
  M().SetText(ctl::Main::mskColorRGB_Red, "7");
  EXPECT_EQ(M().Value(ctl::Main::sldColorRGB_Red), 7);
  s.state.MainWindowReady = true;

  // A real reset unticks everything and changes no file.
  platform::SetAttr(project.Win(".scn"), 33);
  M().SetValue(ctl::Main::chkSCNfileReadOnly, 1);
  ResetMainWindow(s.state, M());
  EXPECT_EQ(platform::GetAttr(project.Win(".scn")), 33);
  EXPECT_EQ(M().Value(ctl::Main::chkSCNfileReadOnly), 0);
  EXPECT_EQ(M().BackColor(ctl::Main::lblShowColor), RGB(128, 128, 128));
}

}  // namespace
