// SPDX-License-Identifier: GPL-3.0-or-later
// One processing run per event type, from opening the project to "VPM Processing Complete!",
// through the real Browse and Process buttons. The resulting SCN, INI and change-log files are
// compared line by line with the expected files in tests/data/processing/<scenario>/ (where
// ${FOLDER} stands for the project folder, ${USERMODELS} for the editor's UserModels folder and
// ${usermodels} for the same in lower case);
// the PRJ file's fields are compared as the viewer lists them, and no other byte of it may change. With
// VPM_UPDATE_EXPECTED=1 in the environment the expected files are written from the results instead (review them before
// committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "controls/Main.h"
#include "controls/ReadPRJ.h"
#include "platform/FileSystem.h"
#include "prj/ReadPRJ.h"
#include "runtime/Conversions.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

struct Scenario {
  const char* name;     // folder of the expected files
  const char* project;  // project name
  std::function<void(ProjectFixture&)> build;
  std::vector<std::string> files;              // other files of the installation (relative to the test folder)
  std::function<void(ValueFormView&)> options;  // what the user does in the window before Process
  std::vector<std::string> messages;           // every message of the run, in order
};

void SevenFileSets(ProjectFixture& p, const std::string& n, const std::string& five, const std::string& six,
                   const std::string& seven) {
  p.Ini("ResourceFiles", "TotalFileSets", "7")
      .Ini("ResourceFiles", "FileSet_1", n + ".scn")
      .Ini("ResourceFiles", "FileSet_2", n + ".trn")
      .Ini("ResourceFiles", "FileSet_3", n + ".tdf")
      .Ini("ResourceFiles", "FileSet_4", n + ".wpt")
      .Ini("ResourceFiles", "FileSet_5", five)
      .Ini("ResourceFiles", "FileSet_6", six)
      .Ini("ResourceFiles", "FileSet_7", seven);
}

void PrintTo(const Scenario& scenario, std::ostream* os) {
  *os << scenario.name;
}

const char* const kSoundGenerated =
    "No Sound INI file found.  Attempting to Auto-generate Sound INI file to match your project settings.";

std::vector<Scenario> Scenarios() {
  return {
      {"supercross",
       "Arena",
       [](ProjectFixture& p) {
         p.Event("SUPERCROSS").ScnRemove("Environment", "CubeFile");
         SevenFileSets(p, "Arena", "Arena.pal", "Arena.tga", "ArenaS.tga");
         p.Models(4, "Rock.slt,Tree.slt,Rock.slt,Hay.x").StaticSound(1, "crowd1").StaticSound(2, "Applause01");
         p.ModelSound(2, "engine1");
       },
       {"Editor/UserModels/Rock.slt", "Editor/UserModels/Tree.slt", "Arena/Arena.pal", "Arena/Arena.cmp",
        "Arena/Arena.tex", "Arena/crowd1.wav", "Arena/engine1.wav"},
       [](ValueFormView& m) {
         m.SetValue(ctl::Main::chkAddStartGate, 1);  // linked: the 30sec man is ticked with it
         m.SetValue(ctl::Main::chkEnableCrowdSounds, 1);
         m.SetValue(ctl::Main::chkProcessTextures, 0);
       },
       {kSoundGenerated, "VPM Processing Complete!"}},
      {"national",
       "Dune",
       [](ProjectFixture& p) {
         SevenFileSets(p, "Dune", "Dune.pal", "Dune.tga", "Sky.tga");
         p.Models(3, "Rock.slt,Tree.slt,Ramp.slt");
         p.Ini("ResourceFiles", "FileSet_8", "Old.cub").Ini("ResourceFiles", "FileSet_9", "Stale.slt");
         p.Ini("Extra", "Key", "dropped");
       },
       {"Editor/UserModels/Rock.slt", "Editor/UserModels/Tree.slt", "Editor/UserModels/Ramp.slt",
        "Editor/UserModels/SLTFiles/Rock_TD_001.slt", "Dune/Dune.pal", "Dune/Sky.tga", "Dune/DuneSky.cub",
        "Dune/Dune.cmp", "Dune/Dune.tex"},
       [](ValueFormView& m) {
         m.SetValue(ctl::Main::chkAddCubeFile, 1);
         m.SetText(ctl::Main::comboCubeFile, "DuneSky.cub");
         m.SetValue(ctl::Main::chkModifyFogColor, 1);
         m.SetText(ctl::Main::mskColorRGB_Red, "300");  // clamped to 255 by the box
         m.SetText(ctl::Main::mskColorRGB_Green, "20");
         m.SetText(ctl::Main::mskColorRGB_Blue, "5");
         m.SetValue(ctl::Main::chkModifyAmbientColor, 1);
         m.SetText(ctl::Main::mskAmbientColor, "128");
         m.SetValue(ctl::Main::chkEnableCrowdSounds, 0);
         m.SetValue(ctl::Main::chkProcessTextures, 0);
         m.SetValue(ctl::Main::chkUpdatePRJfile, 1);
       },
       {"VPM Processing Complete!"}},
      {"quarry",
       "Pit",
       [](ProjectFixture& p) {
         p.Event("QUARRY");
         SevenFileSets(p, "Pit", "Pit.pal", "Pit.tga", "PitS.tga");
         p.Models(2, "Crate.slt,Crate.SLT");
       },
       {"Editor/UserModels/Crate.slt", "Pit/Pit.pal", "Pit/Pit.cmp", "Pit/Pit.tex"},
       [](ValueFormView& m) {
         m.SetValue(ctl::Main::chkHiDefTrack, 1);
         m.SetValue(ctl::Main::chkModifySunLocation, 1);
         m.SetText(ctl::Main::mskHeading, "90");
         m.SetText(ctl::Main::mskPitch, "30");
         m.SetValue(ctl::Main::chkModifySunColor, 1);
         m.SetText(ctl::Main::mskSunColorRGB_Red, "250");
         m.SetText(ctl::Main::mskSunColorRGB_Green, "200");
         m.SetText(ctl::Main::mskSunColorRGB_Blue, "150");
         m.SetValue(ctl::Main::chkProcessTextures, 0);
         m.SetValue(ctl::Main::chkUpdatePRJfile, 1);
       },
       {"VPM Processing Complete!"}},
      {"baja",
       "Mesa",
       [](ProjectFixture& p) {
         p.Event("BAJA").Scn("Environment", "CubeFile", "Burn03.cub");
         SevenFileSets(p, "Mesa", "Mesa.pal", "Mesa.tga", "Sky.tga");
         p.Models(2, "Cactus.slt,Rock.x");
       },
       {"Editor/UserModels/Cactus.slt", "Mesa/Mesa.pal", "Mesa/Mesa.cmp", "Mesa/Mesa.tex", "Mesa/SkyS.tga"},
       [](ValueFormView& m) {
         m.SetValue(ctl::Main::chkAdd30secMan, 1);
         m.SetValue(ctl::Main::chkAddStartGate, 1);  // only on Supercross tracks: warned
         m.SetValue(ctl::Main::chkProcessTextures, 0);
       },
       {"WARNING: The Start Gate only appears on Supercross tracks. You will need to copy the ENV file to your "
        "\\Zodirezi\\SX folder for this to work.",
        "VPM Processing Complete!"}},
      {"enduro",
       "Valley",
       [](ProjectFixture& p) {
         p.Event("ENDURO").Scn("Environment", "CubeFile", "Terra05.cub");
         SevenFileSets(p, "Valley", "Valley.pal", "Valley.tga", "Sky.tga");
         p.Models(3, "Log.slt,Log.slt,Log.slt").StaticSound(1, "Crowd").ModelSound(1, "crowd").ModelSound(3, "Engine");
       },
       {"Editor/UserModels/Log.slt", "Valley/Valley.pal", "Valley/SkyS.tga", "Valley/Valley.cmp", "Valley/Valley.tex",
        "Valley/Crowd.wav", "Valley/Engine.wav"},
       [](ValueFormView& m) {
         m.SetValue(ctl::Main::chkAddCubeFile, 1);
         m.SetText(ctl::Main::comboCubeFile, "terra05.CUB");  // a built-in cube in other letter case
         m.SetValue(ctl::Main::chkEnableCrowdSounds, 0);
         m.SetValue(ctl::Main::chkProcessTextures, 0);
       },
       {kSoundGenerated, "VPM Processing Complete!"}},
      // The file checker finds files missing: the run is processed but reported incomplete.
      {"checker_errors",
       "Gap",
       [](ProjectFixture& p) {
         SevenFileSets(p, "Gap", "Gap.pal", "Gap.tga", "Sky.tga");
         p.Models(2, "Rock.slt,StartGate.slt");
       },
       {"Gap/Gap.pal", "Gap/Gap.cmp"},
       [](ValueFormView& m) {
         m.SetValue(ctl::Main::chkProcessTextures, 0);
         m.SetValue(ctl::Main::chkModifyFogColor, 1);
         m.SetText(ctl::Main::mskColorRGB_Red, "1");
         m.SetValue(ctl::Main::chkUpdatePRJfile, 1);  // skipped: the checker raised the error flag
       },
       {"Errors found: VPM Processing Incomplete.  Please check your log file."}},
  };
}

std::string Normalise(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [name, value] : values)
    for (size_t p = text.find(value); p != std::string::npos; p = text.find(value, p))
      text.replace(p, value.size(), "${" + name + "}");
  return text;
}

// The PRJ file's fields as the viewer lists them, one per line.
std::string PrjFields(ProgramSession& s) {
  ValueFormView& viewer = s.host.Form(forms::kReadPRJ);
  ReadPRJ(s.state, viewer);
  std::string text;
  for (int i = 0; i < viewer.ListCount(ctl::ReadPRJ::List1); ++i)
    text += viewer.ListItem(ctl::ReadPRJ::List1, i) + "\r\n";
  return text;
}

class ProcessingScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(ProcessingScenario, ProcessesAsExpected) {
  const Scenario& sc = GetParam();
  TempDir dir;
  ProgramSession s(dir);
  ProjectFixture p(dir, sc.project);
  sc.build(p);
  const std::string prj = p.Write();
  for (const std::string& file : sc.files) dir.Write(file, "contents of " + file);
  const std::string prjBytes = p.Read(".prj");
  ASSERT_TRUE(s.Open(prj)) << ::testing::PrintToString(s.Texts());
  sc.options(s.Main());
  s.Process();

  EXPECT_EQ(s.Texts(), sc.messages);
  ASSERT_FALSE(s.messages.messages.empty());
  const bool complete = s.Texts().back() == "VPM Processing Complete!";
  EXPECT_EQ(s.messages.messages.back().icon, complete ? MsgIcon::None : MsgIcon::Critical);
  EXPECT_EQ(s.messages.messages.back().title, std::optional<std::string>("Velloran Project Manager"));
  ASSERT_EQ(s.logsShown.size(), 1u) << "the change log is shown once";
  EXPECT_EQ(s.logsShown[0].first, p.Win("_Changes.txt"));
  // The PRJ file changes only inside the fields of the options ticked, and only when asked.
  const std::string prjAfter = p.Read(".prj");
  ASSERT_EQ(prjAfter.size(), prjBytes.size());
  size_t changedFrom = std::string::npos, changedTo = 0;
  for (size_t i = 0; i < prjBytes.size(); ++i)
    if (prjAfter[i] != prjBytes[i]) changedFrom = std::min(changedFrom, i), changedTo = i;
  if (changedFrom != std::string::npos) {
    EXPECT_GE(changedFrom, 1286u);
    EXPECT_LT(changedTo, 1638u) << "only the scene fields from the sky cube to the sun colour";
  }
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnProcess)) << "the window is reset after the run";
  for (const char* temp :
       {"xyz123abc987def654.ini", "xyz123abc987def654.scn", "xyz123abc987def654Header.scn",
        "xyz123abc987def654Models.scn", "xyz123abc987def654Temp.txt", "xyz123abc987def654ModelSections.txt"})
    EXPECT_FALSE(dir.Exists(std::string(sc.project) + "/" + temp)) << temp;

  // The file checker names the models it copies in lower case.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"FOLDER", p.FolderWin()}, {"USERMODELS", s.UserModelsWin()}, {"usermodels", LCase(s.UserModelsWin())}};
  const std::string data = std::string("processing/") + sc.name + "/";
  for (const char* suffix : {".scn", ".ini", "_Changes.txt", "_prj.txt"}) {
    const std::string actual = std::string(suffix) == "_prj.txt" ? PrjFields(s) : p.Read(suffix);
    const std::string file = data + sc.project + suffix;
    if (std::getenv("VPM_UPDATE_EXPECTED")) {
      std::filesystem::create_directories(test::TestDataFolder() + "/" + data);
      std::ofstream(test::TestDataFolder() + "/" + file, std::ios::binary) << Normalise(actual, values);
      continue;
    }
    const std::string expected = test::ExpectedFile(file, values);
    ASSERT_FALSE(expected.empty()) << "missing expected file " << file;
    EXPECT_EQ(test::Lines(actual), test::Lines(expected)) << file;
    EXPECT_EQ(actual, expected) << file << ": every line ends with CR LF";
  }
}

INSTANTIATE_TEST_SUITE_P(EventTypes, ProcessingScenario, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
