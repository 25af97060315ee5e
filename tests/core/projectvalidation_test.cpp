// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectValidation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>

#include "controls/Main.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "project/EventTypes.h"
#include "project/FileStamp.h"
#include "runtime/Conversions.h"
#include "shell/ValueHost.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;

namespace {

const std::string kRootPathWarning =
    "WARNING: The RootPath in your INI file does not match your current project location!";
const std::string kTooManySLT =
    "WARNING: The number of SLT files in your project is more than 200. This may cause your project to incorrectly "
    "bundle and crash when loading in MCM2.";
const std::string kOriginalRelease =
    "It appears that this project was made with the original release of Velloran.  Please install the 1.00.157 "
    "update and resave the project.";

// The window as ResetMainWindow leaves it: no project.
void ExpectNoProject(ProjectSession& s) {
  ValueFormView& m = s.Main();
  EXPECT_FALSE(m.Enabled(ctl::Main::btnProcess));
  EXPECT_FALSE(m.Enabled(ctl::Main::frameSCNFileOptions));
  EXPECT_EQ(m.Text(ctl::Main::txtProjectFilePath), "");
  EXPECT_EQ(m.Caption(ctl::Main::lblEventType), "");
  EXPECT_EQ(m.Caption(ctl::Main::lblTotalFileSets), "");
  EXPECT_EQ(s.state.ProjectName, "");
  EXPECT_EQ(s.state.SCNfileFull, "");
  EXPECT_EQ(s.state.EventType, 0);
}

struct RefusalCase {
  const char* what;
  std::function<void(ProjectFixture&)> change;
  std::vector<std::string> messages;  // in order
  std::vector<MsgIcon> icons;
  bool opens;
};

TEST(ValidateProjectFiles, RefusalsAndWarningsInOrder) {
  const std::vector<RefusalCase> cases = {
      {"INI missing",
       [](ProjectFixture& p) { p.Without(".ini"); },
       {"Cannot find: Dune.ini  Please verify your project files."},
       {MsgIcon::Critical},
       false},
      {"RootPath elsewhere",
       [](ProjectFixture& p) { p.Ini("ResourceFiles", "RootPath", "C:\\Tracks\\Dune"); },
       {kRootPathWarning},
       {MsgIcon::Exclamation},
       true},
      {"RootPath with a trailing backslash",
       [](ProjectFixture& p) { p.Ini("ResourceFiles", "RootPath", p.FolderWin() + "\\"); },
       {kRootPathWarning},
       {MsgIcon::Exclamation},
       true},
      {"RootPath missing",
       [](ProjectFixture& p) { p.IniRemove("ResourceFiles", "RootPath"); },
       {kRootPathWarning},
       {MsgIcon::Exclamation},
       true},
      {"RootPath in other letter case",
       [](ProjectFixture& p) {
         p.Ini("ResourceFiles", "RootPath", p.FolderWin().substr(0, 3) + "TMP" + p.FolderWin().substr(6));
       },
       {},
       {},
       true},
      {"TotalFileSets missing",
       [](ProjectFixture& p) { p.IniRemove("ResourceFiles", "TotalFileSets"); },
       {"Error reading TotalFileSets in INI file."},
       {MsgIcon::Critical},
       false},
      {"TotalFileSets empty",
       [](ProjectFixture& p) { p.Ini("ResourceFiles", "TotalFileSets", ""); },
       {"Error reading TotalFileSets in INI file."},
       {MsgIcon::Critical},
       false},
      {"RootPath warning before the TotalFileSets refusal",
       [](ProjectFixture& p) { p.IniRemove("ResourceFiles", "RootPath").IniRemove("ResourceFiles", "TotalFileSets"); },
       {kRootPathWarning, "Error reading TotalFileSets in INI file."},
       {MsgIcon::Exclamation, MsgIcon::Critical},
       false},
      {"SCN missing",
       [](ProjectFixture& p) { p.Without(".scn"); },
       {"Cannot find: Dune.scn  Please verify your project files."},
       {MsgIcon::Critical},
       false},
      {"NumberOfStaticModels missing",
       [](ProjectFixture& p) { p.ScnRemove("StaticModels", "NumberOfStaticModels"); },
       {"Error reading NumberOfStaticModels in SCN file."},
       {MsgIcon::Critical},
       false},
      // A count that is no number is refused as a missing one is: read as 0 it would drop every model.
      {"NumberOfStaticModels abc",
       [](ProjectFixture& p) { p.Scn("StaticModels", "NumberOfStaticModels", "abc"); },
       {"Error reading NumberOfStaticModels in SCN file."},
       {MsgIcon::Critical},
       false},
      {"NumberOfStaticModels -1",
       [](ProjectFixture& p) { p.Scn("StaticModels", "NumberOfStaticModels", "-1"); },
       {"Error reading NumberOfStaticModels in SCN file."},
       {MsgIcon::Critical},
       false},
      {"NumberOfStaticModels quoted \" six\"",
       [](ProjectFixture& p) { p.Scn("StaticModels", "NumberOfStaticModels", "\" six\""); },
       {"Error reading NumberOfStaticModels in SCN file."},
       {MsgIcon::Critical},
       false},
      {"NumStaticSounds abc with a static sound in the scene",
       [](ProjectFixture& p) { p.StaticSound(1, "crowd1").Scn("Sounds", "NumStaticSounds", "abc"); },
       {"Error reading NumStaticSounds in SCN file."},
       {MsgIcon::Critical},
       false},
      {"TotalFileSets -3",
       [](ProjectFixture& p) { p.Ini("ResourceFiles", "TotalFileSets", "-3"); },
       {"Error reading TotalFileSets in INI file."},
       {MsgIcon::Critical},
       false},
      {"a model without SLT",
       [](ProjectFixture& p) { p.ScnRemove("Model2", "SLT"); },
       {"Error reading Static Models: Model2"},
       {MsgIcon::Critical},
       false},
      {"more models counted than written",
       [](ProjectFixture& p) { p.Scn("StaticModels", "NumberOfStaticModels", "100000"); },
       {"Error reading Static Models: Model4"},
       {MsgIcon::Critical},
       false},
      {"scene from the editor's first release",
       [](ProjectFixture& p) { p.Scn("SceneInfo", "SceneName", "Dune Track"); },
       {kOriginalRelease},
       {MsgIcon::Critical},
       false},
      {"no SceneName line at all", [](ProjectFixture& p) { p.ScnRemove("SceneInfo", "SceneName"); }, {}, {}, true},
      {"EventType missing",
       [](ProjectFixture& p) { p.ScnRemove("SceneInfo", "EventType"); },
       {"Cannot determine project EventType"},
       {MsgIcon::Critical},
       false},
      {"EventType unknown",
       [](ProjectFixture& p) { p.Event("Freestyle"); },
       {"Cannot determine project EventType"},
       {MsgIcon::Critical},
       false},
      {"a model count too large for a number",
       [](ProjectFixture& p) { p.Scn("StaticModels", "NumberOfStaticModels", "1e10"); },
       {"Unexpected error in ValidateProjectFiles: Overflow ( 6)"},
       {MsgIcon::None},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ProjectFixture p(dir);
    c.change(p);
    const std::string prj = p.Write();
    ProjectSession s;
    EXPECT_EQ(s.Open(prj), c.opens);
    EXPECT_EQ(s.Texts(), c.messages);
    for (size_t i = 0; i < s.messages.messages.size() && i < c.icons.size(); ++i) {
      EXPECT_EQ(s.messages.messages[i].icon, c.icons[i]) << i;
      if (c.icons[i] != MsgIcon::None) {
        EXPECT_EQ(s.messages.messages[i].title, s.state.MsgTitle) << i;
      } else {
        EXPECT_FALSE(s.messages.messages[i].title.has_value()) << i;
      }
    }
    if (!c.opens) ExpectNoProject(s);
  }
}

// A file longer than the INI engine takes (its positions are 32-bit) is refused by its length,
// before anything reads it (a sparse file here: reading it would take 2 GB of memory).
TEST(ValidateProjectFiles, AFileTooLargeForTheEngineIsRefusedUnread) {
  for (const char* suffix : {".ini", ".scn"}) {
    SCOPED_TRACE(suffix);
    TempDir dir;
    ProjectFixture p(dir);
    const std::string prj = p.Write();
    std::filesystem::resize_file(p.Native(suffix), 2147483648u);
    ProjectSession s;
    EXPECT_FALSE(s.Open(prj));
    EXPECT_EQ(s.Texts(), std::vector<std::string>{"Cannot open: Dune" + std::string(suffix) +
                                                  " is too large (2147483648 bytes; at most 2147483647 bytes can be "
                                                  "read).  Please verify your project files."});
    EXPECT_EQ(s.messages.messages.front().icon, MsgIcon::Critical);
    ExpectNoProject(s);
  }
}

TEST(ValidateProjectFiles, BadInputEndsInItsMessage) {
  struct Case {
    const char* what;
    std::function<void(ProjectFixture&)> change;
    std::vector<std::string> messages;
    bool opens;
  };
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
  const std::string longLine(10 * 1024 * 1024, 'x');
  const std::vector<Case> cases = {
      {"SCN of binary garbage",
       [&](ProjectFixture& p) { p.ScnText(garbage); },
       {"Error reading NumberOfStaticModels in SCN file."},
       false},
      {"INI of binary garbage",
       [&](ProjectFixture& p) { p.IniText(garbage); },
       {kRootPathWarning, "Error reading TotalFileSets in INI file."},
       false},
      {"TotalFileSets abc",
       [](ProjectFixture& p) { p.Ini("ResourceFiles", "TotalFileSets", "abc"); },
       {"Error reading TotalFileSets in INI file."},
       false},
      {"SCN with a 10 MB line before its sections",
       [&](ProjectFixture& p) { p.ScnText(longLine + "\r\n" + p.ScnDoc().Text()); },
       {},
       true},
      {"SCN that is one 10 MB line",
       [&](ProjectFixture& p) { p.ScnText(longLine); },
       {"Error reading NumberOfStaticModels in SCN file."},
       false},
      {"empty SCN",
       [](ProjectFixture& p) { p.ScnText(""); },
       {"Error reading NumberOfStaticModels in SCN file."},
       false},
      {"empty INI",
       [](ProjectFixture& p) { p.IniText(""); },
       {kRootPathWarning, "Error reading TotalFileSets in INI file."},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ProjectFixture p(dir);
    c.change(p);
    const std::string prj = p.Write();
    ProjectSession s;
    EXPECT_EQ(s.Open(prj), c.opens);
    EXPECT_EQ(s.Texts(), c.messages);
    if (c.opens && std::string(c.what) == "TotalFileSets abc") {
      EXPECT_EQ(s.Main().Caption(ctl::Main::lblTotalFileSets), "0");
    }
  }
}

// A NUL byte ends what the profile functions read of its line: SceneName="Demo<NUL>Track" would
// be written back as SceneName="Demo (its closing quote lost) and SLT=Tr<NUL>ee.slt as SLT=Tr
// (no longer an SLT model). Such a file is refused, naming the file and the line.
TEST(ValidateProjectFiles, ANulByteInAProjectFileIsRefusedNamingItsLine) {
  struct Case {
    const char* what;
    const char* suffix;
    std::function<void(ProjectFixture&)> change;
  } cases[] = {
      {"scene name", ".scn",
       [](ProjectFixture& p) { p.Scn("SceneInfo", "SceneName", std::string("\"Demo\0Track\"", 12)); }},
      {"model file", ".scn", [](ProjectFixture& p) { p.Scn("Model2", "SLT", std::string("Tr\0ee.slt", 9)); }},
      {"resource file", ".ini", [](ProjectFixture& p) { p.Ini("ResourceFiles", "File1", std::string("a\0b.tdf", 7)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ProjectFixture p(dir);
    c.change(p);
    const std::string prj = p.Write();
    const std::string text = p.Read(c.suffix);
    const size_t nul = text.find('\0');
    ASSERT_NE(nul, std::string::npos);
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
    ProjectSession s;
    EXPECT_FALSE(s.Open(prj));
    EXPECT_EQ(s.Texts(),
              std::vector<std::string>{"Cannot read Dune" + std::string(c.suffix) + ": line " + std::to_string(line) +
                                       " holds a NUL byte.  Please verify your project files."});
    ASSERT_EQ(s.messages.messages.size(), 1u);
    EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Critical);
    ExpectNoProject(s);
    EXPECT_EQ(p.Read(c.suffix), text) << "the file stays as it was";
  }
}

TEST(ValidateProjectFiles, CountsSLTModelsByExtension) {
  struct Case {
    const char* file;
    bool counts;
  } cases[] = {{"x.SLT", true},  {"x.slt", true}, {"x.Slt", true},      {"Models\\x.slt", true},
               {"x.slb", false}, {"xslt", false}, {"x.slt.bak", false}, {"x.x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    ProjectFixture p(dir);
    p.Models(2, std::string("Rock.slt,") + c.file);
    ProjectSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    EXPECT_EQ(s.state.SLTcount, c.counts ? 2 : 1);
    EXPECT_EQ(s.Main().Caption(ctl::Main::lblSLTcount), c.counts ? "2" : "1");
  }
}

TEST(ValidateProjectFiles, CountsOddModelFileNamesAsTheExtensionRuleDoes) {
  // A large scene (its values keep their blanks), each odd name on a model of its own.
  const std::vector<std::string> names = {"x.slt ",    " x.slt",    "a.b.slt", ".slt",           "slt",     "x..slt",
                                          "c:x.slt",   "c:\\x.slt", "a/b.slt", "\\\\srv\\x.slt", "x.slt\\", "x.sl t",
                                          "x.SLT.slt", "x.slt.",    "x. slt",  "\xE9.SLT",       "x.\xF3lt"};
  TempDir dir;
  ProjectFixture p(dir);
  p.Models(1500, "Rock.x");
  for (size_t i = 0; i < names.size(); ++i) p.Scn("Model" + std::to_string(i + 1), "SLT", names[i]);
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  ASSERT_GE(p.Read(".scn").size(), 65535u);
  int expected = 0;
  for (size_t i = 0; i < names.size(); ++i)
    expected += GetFileExt(UCase(GetINIString("Model" + std::to_string(i + 1), "SLT", s.state.SCNfileFull))) == "SLT";
  EXPECT_GT(expected, 0);  // the table holds both kinds
  EXPECT_LT(expected, static_cast<int>(names.size()));
  EXPECT_EQ(s.state.SLTcount, expected);
}

TEST(ValidateProjectFiles, WarnsAboveTwoHundredSLTModelsAndStillOpens) {
  for (int count : {200, 201}) {
    SCOPED_TRACE(count);
    TempDir dir;
    ProjectFixture p(dir);
    p.Models(count, "Rock.slt");
    ProjectSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    if (count == 200) {
      EXPECT_TRUE(s.Texts().empty());
    } else {
      ASSERT_EQ(s.Texts(), std::vector<std::string>{kTooManySLT});
      EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
    }
    EXPECT_EQ(s.state.SLTcount, count);
  }
}

TEST(ValidateProjectFiles, NoStaticModelsLeavesTexturesOffAndDisabled) {
  TempDir dir;
  ProjectFixture p(dir);
  p.Models(0);
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_EQ(s.state.SLTcount, 0);
  EXPECT_EQ(s.Main().Caption(ctl::Main::lblSLTcount), "0");
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::chkProcessTextures));
  EXPECT_EQ(s.Main().Value(ctl::Main::chkProcessTextures), 0);
}

TEST(ValidateProjectFiles, EventTypesByTheScenesWord) {
  struct Case {
    const char* value;
    int code;
    const char* caption;
    bool hiDef;
  } cases[] = {{"SUPERCROSS", 1, "Supercross", false},
               {"National", 2, "National", false},
               {"quarry", 3, "Quarry (Stunt)", true},
               {"bAjA", 4, "Baja", false},
               {"ENDURO", 5, "Enduro", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TempDir dir;
    ProjectFixture p(dir);
    p.Event(c.value);
    ProjectSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    EXPECT_EQ(s.state.EventType, c.code);
    EXPECT_EQ(s.Main().Caption(ctl::Main::lblEventType), c.caption);
    EXPECT_EQ(s.Main().Enabled(ctl::Main::chkHiDefTrack), c.hiDef);
    EXPECT_TRUE(s.Main().Enabled(ctl::Main::lblDispCubeFile));
  }
  EXPECT_EQ(EventTypeFromScene(""), 0);
  EXPECT_EQ(EventTypeFromScene("SUPERCROSS "), 0) << "the word must match whole";
  EXPECT_EQ(EventTypeCaption(0), "");
}

TEST(ValidateProjectFiles, SceneNameLineOfTheEditorsRelease) {
  struct Case {
    const char* what;
    std::string text;
    SceneNameLine expected;
  } cases[] = {
      {"quoted", "[SceneInfo]\r\nSceneName=\"Dune\"\r\n", SceneNameLine::Quoted},
      {"unquoted", "[SceneInfo]\r\nSceneName=Dune\r\n", SceneNameLine::Unquoted},
      {"lower case key", "[SceneInfo]\r\nscenename=\"Dune\"\r\n", SceneNameLine::Quoted},
      {"none", "[SceneInfo]\r\nEventType=BAJA\r\n", SceneNameLine::Missing},
      {"blank before =", "[SceneInfo]\r\nSceneName =\"Dune\"\r\n", SceneNameLine::Missing},
      {"only the first line counts", "SceneName=A\r\nSceneName=\"B\"\r\n", SceneNameLine::Unquoted},
      {"a quote on a later line does not count", "SceneName=A\n\"\n", SceneNameLine::Unquoted},
      {"lines ending in CR alone", "x\rSceneName=\"A\"\rEventType=BAJA", SceneNameLine::Quoted},
      {"last line without a line end", "a=b\r\nSCENENAME=\"x", SceneNameLine::Quoted},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("a.scn", c.text);
    EXPECT_EQ(FindSceneNameLine(dir.Win("a.scn")), c.expected);
  }
}

TEST(ValidateProjectFiles, SceneNameKeepsItsQuotesOnlyFromALargeFile) {
  TempDir dir;
  ProjectFixture small(dir, "Small");
  ProjectSession s1;
  ASSERT_TRUE(s1.Open(small.Write()));
  EXPECT_EQ(s1.Main().Caption(ctl::Main::lblSceneName), "Small Track");
  EXPECT_TRUE(s1.Main().Enabled(ctl::Main::lblSceneName));

  ProjectFixture large(dir, "Large");
  large.Models(260, "Rock.slt,Tree.slt,Hay.x");
  const std::string prj = large.Write();
  ASSERT_GE(large.Read(".scn").size(), 65535u);
  ProjectSession s2;
  ASSERT_TRUE(s2.Open(prj));
  EXPECT_EQ(s2.Main().Caption(ctl::Main::lblSceneName), "\"Large Track\"");
}

TEST(ValidateProjectFiles, TakesTheStampsOfTheINIAndSCNFiles) {
  TempDir dir;
  ProjectFixture p(dir);
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_EQ(s.state.INIfileStamp, ProjectFileStamp(p.Win(".ini")));
  EXPECT_EQ(s.state.SCNfileStamp, ProjectFileStamp(p.Win(".scn")));
  EXPECT_TRUE(std::regex_match(s.state.SCNfileStamp, std::regex(R"(\d{1,2}/\d{1,2}/\d{4}\d{1,2}:\d\d:\d\d(AM|PM))")))
      << s.state.SCNfileStamp;
  EXPECT_EQ(s.state.INIfileName, "Dune.ini");
  EXPECT_EQ(s.state.SCNfileName, "Dune.scn");
  EXPECT_EQ(s.state.PRJfileName, "Dune.prj");
  EXPECT_EQ(s.state.PRJfileFull, p.Win(".prj"));
  EXPECT_EQ(s.state.INIfileFull, p.Win(".ini"));
  EXPECT_EQ(s.state.SCNfileFull, p.Win(".scn"));
}

TEST(ValidateProjectFiles, NamesWithDotsAndLettersOutsideASCII) {
  for (const std::string& name : {std::string("my.track"), std::string("Pist\xEB \xC9t\xE9")}) {
    SCOPED_TRACE(name);
    TempDir dir;
    ProjectFixture p(dir, name);
    ProjectSession s;
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
    EXPECT_EQ(s.state.ProjectName, name);
    EXPECT_EQ(s.state.INIfileName, name + ".ini");
    EXPECT_EQ(s.Main().Caption(ctl::Main::lblSceneName), name + " Track");
  }
}

}  // namespace
