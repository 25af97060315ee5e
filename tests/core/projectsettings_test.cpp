// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "controls/Main.h"
#include "platform/FileSystem.h"
#include "project/ReadOnlyFiles.h"
#include "project/SunDirection.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;

namespace {

const double kPI = 4.0 * std::atan(1.0);

TEST(SunDirection, HeadingAndPitchFromTheTargetPosition) {
  struct Case {
    const char* target;
    double heading, pitch;
    bool capped;
  } cases[] = {
      {"1801,199,800", 90, 45, false},
      {"1800,199,801", 0, 45, false},
      {"1800,199,799", 180, 45, false},
      {"1799,199,800", 270, 45, false},
      {"1800,200,800", 90, 0, false},
      {"1799,199,801", 315, 45, false},
      {"1801,199,799", 135, 45, false},
      {"1799,199,799", 225, 45, false},
      {"1801.000000,199.000000,801.000000", 45, 45, false},
      {"1800.707107,199.422650,800.707107", 45, 30, false},
      {"1800,-372.957213,801", 0, 89.9, false},
      {"1800,-372.957214,801", 0, 89.9, true},
      {"1800,-5000,801", 0, 89.9, true},
      {"1800,210,801", 0, -84.3, false},
      {"1801", 179.9, 89.7, false},
      {"abc,def,ghi", 246, 89.7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const SunDirection d = SunDirectionFromTarget(c.target, kPI);
    EXPECT_DOUBLE_EQ(d.heading, c.heading);
    EXPECT_DOUBLE_EQ(d.pitch, c.pitch);
    EXPECT_EQ(d.pitchCapped, c.capped);
  }
}

TEST(ReadOnlyRule, OnlyReadOnlyWithOrWithoutArchiveCounts) {
  struct Case {
    int attributes;
    bool readOnly;
  } cases[] = {{1, true},   {33, true}, {0, false},  {32, false}, {3, false},
               {35, false}, {5, false}, {37, false}, {34, false}};
  for (const auto& c : cases) EXPECT_EQ(CountsAsReadOnly(c.attributes), c.readOnly) << c.attributes;
}

TEST(GetProjectFileInfo, FillsTheOptionControlsFromTheScene) {
  TempDir dir;
  ProjectFixture p(dir);
  p.Scn("Fog", "ColorRGB", "10,20,30").Scn("Light1", "ColorRGB", "77,1,1").Scn("Light2", "ColorRGB", "200,150,100");
  p.Scn("Light2", "TargetPosition", "1799.000000,199.000000,801.000000").Scn("Sounds", "CrowdPresent", "f");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  ValueFormView& m = s.Main();
  using namespace ctl::Main;
  const char* const fogBox[] = {mskColorRGB_Red, mskColorRGB_Green, mskColorRGB_Blue};
  const char* const fogSlider[] = {sldColorRGB_Red, sldColorRGB_Green, sldColorRGB_Blue};
  const char* const fogScroll[] = {vscrlColorRGB_Red, vscrlColorRGB_Green, vscrlColorRGB_Blue};
  const char* const sunBox[] = {mskSunColorRGB_Red, mskSunColorRGB_Green, mskSunColorRGB_Blue};
  const char* const sunSlider[] = {sldSunColorRGB_Red, sldSunColorRGB_Green, sldSunColorRGB_Blue};
  const char* const sunScroll[] = {vscrlSunColorRGB_Red, vscrlSunColorRGB_Green, vscrlSunColorRGB_Blue};
  const int fog[] = {10, 20, 30}, sun[] = {200, 150, 100};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.Text(fogBox[i]), std::to_string(fog[i]));
    EXPECT_EQ(m.Value(fogSlider[i]), fog[i]);
    EXPECT_EQ(m.Value(fogScroll[i]), fog[i]);
    EXPECT_EQ(m.Text(sunBox[i]), std::to_string(sun[i]));
    EXPECT_EQ(m.Value(sunSlider[i]), sun[i]);
    EXPECT_EQ(m.Value(sunScroll[i]), sun[i]);
    // The editors stay locked until their Modify box is ticked.
    EXPECT_FALSE(m.Enabled(fogBox[i]));
    EXPECT_FALSE(m.Enabled(sunSlider[i]));
  }
  EXPECT_EQ(m.BackColor(ctl::Main::lblShowColor), RGB(10, 20, 30));
  EXPECT_EQ(m.BackColor(ctl::Main::lblShowSunColor), RGB(200, 150, 100));
  EXPECT_EQ(m.Text(ctl::Main::mskAmbientColor), "77");
  EXPECT_EQ(m.Value(ctl::Main::vscrlAmbientColor), 77);
  EXPECT_EQ(m.BackColor(ctl::Main::lblShowAmbientColor), RGB(77, 77, 77));
  EXPECT_EQ(m.Text(ctl::Main::mskHeading), "315");
  EXPECT_EQ(m.Text(ctl::Main::mskPitch), "45");
  EXPECT_FALSE(m.Enabled(ctl::Main::mskHeading));
  for (const char* n :
       {ctl::Main::lblR, ctl::Main::lblG, ctl::Main::lblB, ctl::Main::lblFogColor, ctl::Main::lblSampleFogColor,
        ctl::Main::lblShowColor, ctl::Main::lblAmbientColor, ctl::Main::lblShowAmbientColor, ctl::Main::lblSunR,
        ctl::Main::lblSunG, ctl::Main::lblSunB, ctl::Main::lblSunColor, ctl::Main::lblSampleSunColor,
        ctl::Main::lblShowSunColor, ctl::Main::lblHeading, ctl::Main::lblPitch, ctl::Main::chkAddCubeFile})
    EXPECT_TRUE(m.Enabled(n)) << n;
  EXPECT_EQ(m.Value(ctl::Main::chkEnableCrowdSounds), 0);
  EXPECT_EQ(m.Text(ctl::Main::txtCubeFile), "Terra01.cub");
  EXPECT_EQ(m.Text(ctl::Main::comboCubeFile), "Terra01.cub");
  EXPECT_FALSE(m.Enabled(ctl::Main::txtCubeFile));
  EXPECT_FALSE(m.Enabled(ctl::Main::comboCubeFile));
  EXPECT_FALSE(m.Enabled(ctl::Main::btnBrowseCubeFile));
  EXPECT_EQ(m.Value(ctl::Main::chkAddCubeFile), 0);
}

TEST(GetProjectFileInfo, EachMissingValueWarnsAndTheProjectStillOpens) {
  struct Case {
    const char* section;
    const char* key;
    const char* message;
  } cases[] = {
      {"Environment", "CubeFile", "Error reading CubeFile in SCN file."},
      {"Fog", "ColorRGB", "Error reading Fog color in SCN file."},
      {"Light1", "ColorRGB", "Error reading Ambient Color(Light1) in SCN file."},
      {"Light2", "ColorRGB", "Error reading Sun Color(Light2) in SCN file."},
      {"Light2", "TargetPosition", "Error reading Sun Location(Light2) in SCN file."},
      {"Sounds", "CrowdPresent", "Error reading CrowdPresent in SCN file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    ProjectFixture p(dir);
    p.ScnRemove(c.section, c.key);
    ProjectSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    ASSERT_EQ(s.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(s.messages.messages[0].title, s.state.MsgTitle);
  }
  // What stays as the reset left it.
  TempDir dir;
  ProjectFixture p(dir);
  p.ScnRemove("Fog", "ColorRGB").ScnRemove("Light2", "TargetPosition").ScnRemove("Environment", "CubeFile");
  p.Scn("Sounds", "CrowdPresent", "yes");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_EQ(s.Texts(),
            (std::vector<std::string>{"Error reading CubeFile in SCN file.", "Error reading Fog color in SCN file.",
                                      "Error reading Sun Location(Light2) in SCN file.",
                                      "Error reading CrowdPresent in SCN file."}));
  EXPECT_EQ(s.Main().Text(ctl::Main::mskColorRGB_Red), "");
  EXPECT_EQ(s.Main().BackColor(ctl::Main::lblShowColor), RGB(128, 128, 128));
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::lblFogColor));
  EXPECT_EQ(s.Main().Text(ctl::Main::mskHeading), "");
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::lblHeading));
  EXPECT_EQ(s.Main().Text(ctl::Main::txtCubeFile), "");
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::chkAddCubeFile));
  EXPECT_EQ(s.Main().Value(ctl::Main::chkEnableCrowdSounds), 0);
}

TEST(GetProjectFileInfo, SupercrossNeedsNoSkyCube) {
  TempDir dir;
  ProjectFixture p(dir);
  p.Event("SUPERCROSS").ScnRemove("Environment", "CubeFile");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_TRUE(s.Texts().empty());
  EXPECT_EQ(s.Main().Text(ctl::Main::txtCubeFile), "");
  EXPECT_TRUE(s.Main().Enabled(ctl::Main::chkAddCubeFile));
}

TEST(GetProjectFileInfo, PitchOfTheEditorsNinetyDegreeBug) {
  struct Case {
    const char* y;
    bool warns;
  } cases[] = {{"-372.957213", false}, {"-372.957214", true}, {"-1000", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    TempDir dir;
    ProjectFixture p(dir);
    p.Scn("Light2", "TargetPosition", std::string("1800.000000,") + c.y + ",801.000000");
    ProjectSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    EXPECT_EQ(s.Main().Text(ctl::Main::mskPitch), "89.9");
    if (c.warns) {
      ASSERT_EQ(s.Texts(),
                std::vector<std::string>{"Velloran 90 degree Pitch bug detected.  Correcting to 89.9 degrees"});
      EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
    } else {
      EXPECT_TRUE(s.Texts().empty());
    }
  }
}

TEST(GetProjectFileInfo, OddSceneValuesAreClampedNotFatal) {
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    std::vector<std::pair<const char*, const char*>> texts;
  };
  const std::vector<Case> cases = {
      {"colour out of range and text",
       "Fog",
       "ColorRGB",
       "300,-5,x",
       {{ctl::Main::mskColorRGB_Red, "255"}, {ctl::Main::mskColorRGB_Green, "0"}, {ctl::Main::mskColorRGB_Blue, "0"}}},
      {"colour with one number",
       "Light2",
       "ColorRGB",
       "64",
       {{ctl::Main::mskSunColorRGB_Red, "64"},
        {ctl::Main::mskSunColorRGB_Green, "0"},
        {ctl::Main::mskSunColorRGB_Blue, "0"}}},
      {"colour with decimals",
       "Fog",
       "ColorRGB",
       "12.5,13.5,99.7",
       {{ctl::Main::mskColorRGB_Red, "12"},
        {ctl::Main::mskColorRGB_Green, "14"},
        {ctl::Main::mskColorRGB_Blue, "100"}}},
      {"ambient far too large", "Light1", "ColorRGB", "1e300,0,0", {{ctl::Main::mskAmbientColor, "255"}}},
      {"target with two numbers",
       "Light2",
       "TargetPosition",
       "1801,199",
       {{ctl::Main::mskHeading, "179.9"}, {ctl::Main::mskPitch, "45"}}},
      {"target of text",
       "Light2",
       "TargetPosition",
       "north,up,far",
       {{ctl::Main::mskHeading, "246"}, {ctl::Main::mskPitch, "89.7"}}},
      {"sun below the horizon",
       "Light2",
       "TargetPosition",
       "1800,300,801",
       {{ctl::Main::mskHeading, "0"}, {ctl::Main::mskPitch, "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ProjectFixture p(dir);
    p.Scn(c.section, c.key, c.value);
    ProjectSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    for (const auto& [control, text] : c.texts) EXPECT_EQ(s.Main().Text(control), text) << control;
  }
}

TEST(GetProjectFileInfo, AnUnexpectedErrorStopsTheGroupsButSetsThePaths) {
  TempDir dir;
  ProjectFixture p(dir);
  p.Scn("Light2", "TargetPosition", "1e999,0,0");
  ProjectSession s;
  s.state.SoundINIfull = "Z:\\elsewhere\\Other_Sound.ini";
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Unexpected error in GetProjectFileInfo: Overflow ( 6)"});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::None);
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::chkPRJfileReadOnly)) << "the attribute step did not run";
  EXPECT_EQ(s.state.SoundINIfull, p.Win("_Sound.ini"));
  EXPECT_EQ(s.state.BackUpBaseName, p.Win("_Bak"));
}

TEST(GetProjectFileInfo, ReadOnlyBoxesFollowTheFilesAttributes) {
  TempDir dir;
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  platform::SetAttr(p.Win(".prj"), 33);
  platform::SetAttr(p.Win(".scn"), 1);
  platform::SetAttr(p.Win(".tdf"), 33 | platform::kAttrHidden);
  ProjectSession s;
  ASSERT_TRUE(s.Open(prj));
  ValueFormView& m = s.Main();
  EXPECT_EQ(m.Value(ctl::Main::chkPRJfileReadOnly), 1);
  EXPECT_EQ(m.Value(ctl::Main::chkINIfileReadOnly), 0);
  EXPECT_EQ(m.Value(ctl::Main::chkSCNfileReadOnly), 1);
  EXPECT_EQ(m.Value(ctl::Main::chkTRNfileReadOnly), 0);
  for (const char* n : {ctl::Main::chkPRJfileReadOnly, ctl::Main::chkINIfileReadOnly, ctl::Main::chkSCNfileReadOnly,
                        ctl::Main::chkTRNfileReadOnly})
    EXPECT_TRUE(m.Enabled(n)) << n;
  // Hidden and read-only is not "read-only" by the rule; only where the platform keeps the mark.
  if (platform::GetAttr(p.Win(".tdf")) & platform::kAttrHidden) {
    EXPECT_EQ(m.Value(ctl::Main::chkTDFfileReadOnly), 0);
  }
  // Opening changed no attribute.
  EXPECT_EQ(platform::GetAttr(p.Win(".prj")), 33);
  EXPECT_EQ(platform::GetAttr(p.Win(".ini")), 32);
}

TEST(GetProjectFileInfo, OptionalFilesAndEveryPath) {
  TempDir dir;
  ProjectFixture first(dir, "First");
  ProjectSession s;
  ASSERT_TRUE(s.Open(first.Write()));
  EXPECT_EQ(s.state.TDFfileFull, first.Win(".tdf"));
  EXPECT_EQ(s.state.TRNfileFull, first.Win(".trn"));

  ProjectFixture p(dir, "Dune");
  p.Without(".trn");
  ASSERT_TRUE(s.Open(p.Write()));
  const std::string f = p.FolderWin() + "\\";
  EXPECT_EQ(s.state.TDFfileFull, f + "Dune.tdf");
  EXPECT_EQ(s.state.TRNfileFull, first.Win(".trn")) << "left as it was";
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::chkTRNfileReadOnly));
  EXPECT_EQ(s.Main().Value(ctl::Main::chkTRNfileReadOnly), 0);
  const std::pair<const std::string*, std::string> paths[] = {
      {&s.state.BackUpBaseName, f + "Dune_Bak"},
      {&s.state.SoundINIfull, f + "Dune_Sound.ini"},
      {&s.state.TempINIfull, f + "xyz123abc987def654.ini"},
      {&s.state.TempSCNfull, f + "xyz123abc987def654.scn"},
      {&s.state.TempSCNheaderFull, f + "xyz123abc987def654Header.scn"},
      {&s.state.TempSCNmodelsFull, f + "xyz123abc987def654Models.scn"},
      {&s.state.TempTextFull, f + "xyz123abc987def654Temp.txt"},
      {&s.state.TempModelSectionsFull, f + "xyz123abc987def654ModelSections.txt"},
      {&s.state.ObjectTGAfolder, f + "Dune_ObjectTGA"},
      {&s.state.UserModelsINIfull, f + "Dune_ObjectTGA\\VPM_UserModels.ini"},
      {&s.state.PALfileName, "Dune.pal"},
      {&s.state.PALfileFull, f + "Dune_ObjectTGA\\Dune.pal"},
      {&s.state.CMPfileName, "Dune.cmp"},
      {&s.state.CMPfileFull, f + "Dune_ObjectTGA\\Dune.cmp"},
      {&s.state.TEXfileName, "Dune.tex"},
      {&s.state.TEXfileFull, f + "Dune_ObjectTGA\\Dune.tex"},
      {&s.state.ChangeLogFull, f + "Dune_Changes.txt"},
  };
  for (const auto& [value, expected] : paths) EXPECT_EQ(*value, expected);
}

}  // namespace
