#include <gtest/gtest.h>

#include <filesystem>

#include "app/MainWindowReset.h"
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
  M().SetValue("chkModifyFogColor", 1);
  M().SetText("mskColorRGB_Red", "12");
  EXPECT_EQ(M().Value("sldColorRGB_Red"), 12);
  EXPECT_EQ(M().Value("vscrlColorRGB_Red"), 12);
  EXPECT_EQ(M().BackColor("lblShowColor"), RGB(12, 190, 200));

  M().SetValue("sldColorRGB_Green", 40);
  EXPECT_EQ(M().Text("mskColorRGB_Green"), "40");
  EXPECT_EQ(M().Value("vscrlColorRGB_Green"), 40);
  EXPECT_EQ(M().BackColor("lblShowColor"), RGB(12, 40, 200));

  M().SetValue("vscrlColorRGB_Blue", 255);  // the top of the scroll bar
  EXPECT_EQ(M().Text("mskColorRGB_Blue"), "255");
  EXPECT_EQ(M().Value("sldColorRGB_Blue"), 255);
  EXPECT_EQ(M().BackColor("lblShowColor"), RGB(12, 40, 255));

  M().SetValue("vscrlSunColorRGB_Red", 0);
  EXPECT_EQ(M().Text("mskSunColorRGB_Red"), "0");
  EXPECT_EQ(M().Value("sldSunColorRGB_Red"), 0);
  EXPECT_EQ(M().BackColor("lblShowSunColor"), RGB(0, 240, 200));
}

TEST_F(OptionControls, TypedColourValuesAreClampedAndAnEmptyBoxChangesNothing) {
  Open();
  M().SetText("mskColorRGB_Red", "300");
  EXPECT_EQ(M().Text("mskColorRGB_Red"), "255");
  EXPECT_EQ(M().Value("sldColorRGB_Red"), 255);
  EXPECT_EQ(M().Value("vscrlColorRGB_Red"), 255);

  M().SetText("mskSunColorRGB_Green", "");
  EXPECT_EQ(M().Value("sldSunColorRGB_Green"), 240);
  EXPECT_EQ(M().Value("vscrlSunColorRGB_Green"), 240);
  EXPECT_EQ(M().BackColor("lblShowSunColor"), RGB(255, 240, 200));

  M().SetText("mskAmbientColor", "999");
  EXPECT_EQ(M().Text("mskAmbientColor"), "255");
  EXPECT_EQ(M().Value("vscrlAmbientColor"), 255);
  EXPECT_EQ(M().BackColor("lblShowAmbientColor"), RGB(255, 255, 255));

  M().SetValue("vscrlAmbientColor", 17);
  EXPECT_EQ(M().Text("mskAmbientColor"), "17");
  EXPECT_EQ(M().BackColor("lblShowAmbientColor"), RGB(17, 17, 17));

  M().SetText("mskAmbientColor", "");
  EXPECT_EQ(M().Value("vscrlAmbientColor"), 17);
  EXPECT_EQ(M().BackColor("lblShowAmbientColor"), RGB(17, 17, 17));
}

TEST_F(OptionControls, ModifySwitchesUnlockAndRestoreWhatTheSceneHoldsNow) {
  Open();
  M().SetValue("chkModifyFogColor", 1);
  for (const char* n : {"mskColorRGB_Red", "sldColorRGB_Green", "vscrlColorRGB_Blue"}) EXPECT_TRUE(M().Enabled(n)) << n;
  M().SetText("mskColorRGB_Red", "5");
  // The scene file changes after opening; unticking restores the file's values, not those of
  // the opening.
  project.Scn("Fog", "ColorRGB", "1,2,3").Write();
  M().SetValue("chkModifyFogColor", 0);
  for (const char* n : {"mskColorRGB_Red", "sldColorRGB_Green", "vscrlColorRGB_Blue"})
    EXPECT_FALSE(M().Enabled(n)) << n;
  EXPECT_EQ(M().Text("mskColorRGB_Red"), "1");
  EXPECT_EQ(M().Text("mskColorRGB_Green"), "2");
  EXPECT_EQ(M().Value("sldColorRGB_Blue"), 3);
  EXPECT_EQ(M().Value("vscrlColorRGB_Blue"), 3);
  EXPECT_EQ(M().BackColor("lblShowColor"), RGB(1, 2, 3));

  M().SetValue("chkModifySunColor", 1);
  EXPECT_TRUE(M().Enabled("mskSunColorRGB_Blue"));
  M().SetValue("vscrlSunColorRGB_Red", 9);
  project.ScnRemove("Light2", "ColorRGB").Write();
  M().SetValue("chkModifySunColor", 0);
  EXPECT_EQ(M().Text("mskSunColorRGB_Red"), "0") << "a missing value restores as 0";
  EXPECT_EQ(M().BackColor("lblShowSunColor"), RGB(0, 0, 0));

  M().SetValue("chkModifyAmbientColor", 1);
  EXPECT_TRUE(M().Enabled("mskAmbientColor"));
  EXPECT_TRUE(M().Enabled("vscrlAmbientColor"));
  M().SetValue("vscrlAmbientColor", 200);
  M().SetValue("chkModifyAmbientColor", 0);
  EXPECT_FALSE(M().Enabled("mskAmbientColor"));
  EXPECT_EQ(M().Text("mskAmbientColor"), "96");
  EXPECT_EQ(M().Value("vscrlAmbientColor"), 96);
  EXPECT_EQ(M().BackColor("lblShowAmbientColor"), RGB(96, 96, 96));
  EXPECT_TRUE(s.Texts().empty());
}

TEST_F(OptionControls, SunLocationSwitchRefillsFromTheSceneAndCapsSilently) {
  Open();
  M().SetValue("chkModifySunLocation", 1);
  EXPECT_TRUE(M().Enabled("mskHeading"));
  EXPECT_TRUE(M().Enabled("mskPitch"));
  M().SetText("mskHeading", "12");
  project.Scn("Light2", "TargetPosition", "1799.000000,-1000.000000,801.000000").Write();
  M().SetValue("chkModifySunLocation", 0);
  EXPECT_FALSE(M().Enabled("mskHeading"));
  EXPECT_EQ(M().Text("mskHeading"), "315");
  EXPECT_EQ(M().Text("mskPitch"), "89.9");
  EXPECT_TRUE(s.Texts().empty()) << "no pitch warning here";

  M().SetValue("chkModifySunLocation", 1);
  project.ScnRemove("Light2", "TargetPosition").Write();
  M().SetValue("chkModifySunLocation", 0);
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Error reading Sun Location(Light2) in SCN file."});
  EXPECT_EQ(M().Text("mskHeading"), "315") << "the boxes keep their values";
}

TEST_F(OptionControls, HeadingAndPitchRules) {
  Open();
  M().SetValue("chkModifySunLocation", 1);
  struct Case {
    const char* box;
    const char* typed;
    const char* afterChange;
    const char* afterLeaving;
  } cases[] = {
      {"mskHeading", "360", "0", "0"},
      {"mskHeading", "359.94", "359.94", "359.9"},
      {"mskHeading", "-1", "0", "0"},
      {"mskHeading", "12.34", "12.34", "12.3"},
      {"mskHeading", "7", "7", "7"},
      {"mskHeading", "12.25", "12.25", "12.2"},
      {"mskPitch", "90", "89.9", "89.9"},
      {"mskPitch", "-5", "0", "0"},
      {"mskPitch", "45.55", "45.55", "45.6"},
      {"mskPitch", "89.9", "89.9", "89.9"},
      {"mskPitch", "", "", "0"},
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
  M().SetValue("chkModifySunLocation", 1);
  M().SetText("mskHeading", "359.96");
  M().onLostFocus("mskHeading");
  // 359.96 rounds to 360, which the change rule turns into 0 at once.
  EXPECT_EQ(M().Text("mskHeading"), "0");
}

TEST_F(OptionControls, SkyCubeSwitch) {
  Open();
  for (int value : {1, 2}) {
    M().SetValue("chkAddCubeFile", value);
    for (const char* n : {"txtCubeFile", "comboCubeFile", "btnBrowseCubeFile"}) EXPECT_TRUE(M().Enabled(n)) << n;
  }
  M().SetText("comboCubeFile", "wind01.cub");
  project.Scn("Environment", "CubeFile", "Terra16.cub").Write();
  M().SetValue("chkAddCubeFile", 0);
  for (const char* n : {"txtCubeFile", "comboCubeFile", "btnBrowseCubeFile"}) EXPECT_FALSE(M().Enabled(n)) << n;
  EXPECT_EQ(M().Text("txtCubeFile"), "Terra16.cub");
  EXPECT_EQ(M().Text("comboCubeFile"), "Terra16.cub");
}

TEST_F(OptionControls, SupercrossLinksTheAnimations) {
  Open("SUPERCROSS");
  M().SetValue("chkAddStartGate", 1);
  EXPECT_EQ(M().Value("chkAdd30secMan"), 1);
  M().SetValue("chkAddStartGate", 0);
  EXPECT_EQ(M().Value("chkAdd30secMan"), 0);
  M().SetValue("chkAdd30secMan", 1);
  EXPECT_EQ(M().Value("chkAddStartGate"), 1);
  M().SetValue("chkAdd30secMan", 0);
  EXPECT_EQ(M().Value("chkAddStartGate"), 0);
  EXPECT_TRUE(s.Texts().empty());
}

TEST_F(OptionControls, ElsewhereTheStartGateWarns) {
  Open("NATIONAL");
  M().SetValue("chkAdd30secMan", 1);
  EXPECT_EQ(M().Value("chkAddStartGate"), 0);
  M().SetValue("chkAddStartGate", 1);
  ASSERT_EQ(s.Texts(), std::vector<std::string>{kStartGateWarning});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(M().Value("chkAddStartGate"), 1) << "the box stays checked";
  M().SetValue("chkAddStartGate", 0);
  EXPECT_EQ(M().Value("chkAdd30secMan"), 1);
  EXPECT_EQ(s.Texts().size(), 1u);
}

TEST_F(OptionControls, ReadOnlyBoxesChangeTheFilesAtOnce) {
  Open();
  struct Case {
    const char* box;
    const char* suffix;
  } cases[] = {{"chkPRJfileReadOnly", ".prj"},
               {"chkINIfileReadOnly", ".ini"},
               {"chkSCNfileReadOnly", ".scn"},
               {"chkTDFfileReadOnly", ".tdf"},
               {"chkTRNfileReadOnly", ".trn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    M().SetValue(c.box, 1);
    EXPECT_EQ(platform::GetAttr(project.Win(c.suffix)), 33);
    M().SetValue(c.box, 0);
    EXPECT_EQ(platform::GetAttr(project.Win(c.suffix)), 32);
  }
  // A disabled box acts on nothing.
  M().SetEnabled("chkPRJfileReadOnly", false);
  M().SetValue("chkPRJfileReadOnly", 1);
  EXPECT_EQ(platform::GetAttr(project.Win(".prj")), 32);
  // A file that went away is reported, not a crash.
  std::filesystem::remove(project.Native(".trn"));
  M().SetValue("chkTRNfileReadOnly", 1);
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Unexpected error in chkTRNfileReadOnly_Click: File not found ( 53)"});
}

TEST_F(OptionControls, SwitchesDoNothingWhileTheWindowIsBeingReset) {
  Open("SUPERCROSS");
  M().SetValue("chkModifyFogColor", 1);
  M().SetValue("chkSCNfileReadOnly", 1);
  M().SetValue("chkAddStartGate", 1);
  ASSERT_EQ(platform::GetAttr(project.Win(".scn")), 33);
  s.state.MainWindowReady = false;
  M().SetValue("chkSCNfileReadOnly", 0);
  M().SetValue("chkModifyFogColor", 0);
  M().SetValue("chkAddStartGate", 0);
  EXPECT_EQ(platform::GetAttr(project.Win(".scn")), 33);
  EXPECT_TRUE(M().Enabled("mskColorRGB_Red"));
  EXPECT_EQ(M().Value("chkAdd30secMan"), 1);
  // The colour editors always act.
  M().SetText("mskColorRGB_Red", "7");
  EXPECT_EQ(M().Value("sldColorRGB_Red"), 7);
  s.state.MainWindowReady = true;

  // A real reset unticks everything and changes no file.
  platform::SetAttr(project.Win(".scn"), 33);
  M().SetValue("chkSCNfileReadOnly", 1);
  ResetMainWindow(s.state, M());
  EXPECT_EQ(platform::GetAttr(project.Win(".scn")), 33);
  EXPECT_EQ(M().Value("chkSCNfileReadOnly"), 0);
  EXPECT_EQ(M().BackColor("lblShowColor"), RGB(128, 128, 128));
}

}  // namespace
