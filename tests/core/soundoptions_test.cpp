// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound Options button and dialog: the creation question, the listing of the Sound INI
// file, the count and the enabled rules of the editor buttons; the internal sound names.
#include "controls/SoundOptions.h"

#include <gtest/gtest.h>

#include "controls/Main.h"
#include "controls/ObjectSoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "sounds/SoundINIListing.h"
#include "sounds/SoundResourceList.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/SoundSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::SoundSession;
using vpm::test::TempDir;

namespace {

const char* const kCreateQuestion =
    "You have not created a sound INI file for this project.  Do you want to create one now?";

TEST(SoundOptions, NoAnswerToTheCreationQuestionChangesNothing) {
  TempDir dir;
  ProjectFixture p(dir);
  SoundSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  s.messages.Answer(MsgAnswer::No);
  s.PressSoundOptions();
  ASSERT_EQ(s.Texts(), std::vector<std::string>{kCreateQuestion});
  const Message& q = s.messages.messages[0];
  EXPECT_EQ(q.buttons, MsgButtons::YesNo);
  EXPECT_EQ(q.icon, MsgIcon::None);
  EXPECT_EQ(q.title, s.state.MsgTitle);
  EXPECT_FALSE(dir.Exists("Dune/Dune_Sound.ini"));
  EXPECT_TRUE(s.host.shown.empty());
}

TEST(SoundOptions, YesCreatesAnEmptyFileAndShowsTheDialog) {
  TempDir dir;
  ProjectFixture p(dir);
  SoundSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  s.messages.Answer(MsgAnswer::Yes);
  s.PressSoundOptions();
  EXPECT_EQ(s.Texts(), std::vector<std::string>{kCreateQuestion});
  ASSERT_TRUE(dir.Exists("Dune/Dune_Sound.ini"));
  EXPECT_EQ(dir.Read("Dune/Dune_Sound.ini"), "");
  EXPECT_EQ(s.host.shown, std::vector<std::string>{forms::kSoundOptions});
  EXPECT_EQ(s.Options().Caption(ctl::SoundOptions::lblSoundINIFile), "Dune_Sound.ini  -  File Listing:");
  EXPECT_TRUE(s.Listing().empty());
  EXPECT_EQ(s.Options().Caption(ctl::SoundOptions::lblNumStaticSounds), "0");
  EXPECT_FALSE(s.Options().Enabled(ctl::SoundOptions::btnEditStaticSound));
  EXPECT_TRUE(s.Options().Enabled(ctl::SoundOptions::btnAddEditObjectSound));  // the project has SLT models
}

TEST(SoundOptions, AFileThatCannotBeCreatedIsReportedAndNoDialogOpens) {
  TempDir dir;
  ProjectFixture p(dir);
  SoundSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  s.messages.Answer(MsgAnswer::Yes);
  auto previous = platform::SetFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Write && path.find("_Sound") != std::string::npos ? 61 : 0;
  });
  s.PressSoundOptions();
  platform::SetFaultHook(previous);
  EXPECT_EQ(s.Texts(),
            (std::vector<std::string>{kCreateQuestion, "Unexpected error in btnSoundOptions: Disk full ( 61)"}));
  EXPECT_FALSE(s.messages.messages[1].title.has_value());
  EXPECT_FALSE(dir.Exists("Dune/Dune_Sound.ini"));
  EXPECT_TRUE(s.host.shown.empty());
}

TEST(SoundOptions, ListsEveryLineOfTheFileUnchanged) {
  TempDir dir;
  ProjectFixture p(dir);
  const std::string text =
      "[Sounds]\r\nNumStaticSounds=2\r\n\r\n[StaticSound1]\r\nSoundType=Emitter\r\n  odd line ; kept\r\n\r\n"
      "[StaticSound2]\r\nSoundResourceFile=Wind01\r\n\r\n[Model2]\r\nSoundResourceFile=CrowdLoop\r\n";
  p.SoundText(text);
  SoundSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  s.PressSoundOptions();
  EXPECT_TRUE(s.Texts().empty());
  EXPECT_EQ(s.Listing(), vpm::test::CrLfLines(text));
  EXPECT_EQ(s.Options().Caption(ctl::SoundOptions::lblNumStaticSounds), "2");
  EXPECT_EQ(s.state.StaticSoundCount, 2);
  EXPECT_TRUE(s.Options().Enabled(ctl::SoundOptions::btnEditStaticSound));
  EXPECT_EQ(p.Read("_Sound.ini"), text);  // reading leaves the file as it was
}

TEST(SoundOptions, TheCountAndTheEditButtonFollowNumStaticSounds) {
  struct Case {
    const char* count;  // nullptr: no [Sounds] section
    const char* shown;
    bool edit;
  };
  const Case cases[] = {{"3", "3", true},   {"1", "1", true},   {"0", "0", false},  {nullptr, "0", false},
                        {"", "0", false},   {"2.5", "2", true}, {"3.5", "4", true}, {"abc", "0", false},
                        {"-2", "0", false}, {"7x", "7", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count ? c.count : "(no section)");
    TempDir dir;
    ProjectFixture p(dir);
    p.SoundText(c.count ? std::string("[Sounds]\r\nNumStaticSounds=") + c.count + "\r\n"
                        : "[Model1]\r\nSoundLooping=T\r\n");
    SoundSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    s.PressSoundOptions();
    EXPECT_EQ(s.Options().Caption(ctl::SoundOptions::lblNumStaticSounds), c.shown);
    EXPECT_EQ(s.Options().Enabled(ctl::SoundOptions::btnEditStaticSound), c.edit);
  }
}

TEST(SoundOptions, TheObjectSoundButtonNeedsAnSLTModel) {
  for (const char* files : {"Hay.x", "Rock.slt,Hay.x"}) {
    SCOPED_TRACE(files);
    TempDir dir;
    ProjectFixture p(dir);
    p.Models(2, files).SoundText("[Model1]\r\nSoundResourceFile=CrowdLoop\r\n");
    SoundSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    s.PressSoundOptions();
    EXPECT_EQ(s.Options().Enabled(ctl::SoundOptions::btnAddEditObjectSound), std::string(files) != "Hay.x");
  }
}

TEST(SoundOptions, ReadingTheFileClearsItsReadOnlyAttribute) {
  TempDir dir;
  ProjectFixture p(dir);
  p.SoundText("[Sounds]\r\nNumStaticSounds=1\r\n");
  SoundSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  platform::SetAttr(p.Win("_Sound.ini"), platform::kAttrReadOnly | platform::kAttrArchive);
  s.PressSoundOptions();
  EXPECT_EQ(platform::GetAttr(p.Win("_Sound.ini")) & platform::kAttrReadOnly, 0);
  EXPECT_EQ(s.Listing().size(), 2u);
}

TEST(SoundOptions, AFileThatCannotBeReadIsReportedWithAnEmptyListing) {
  TempDir dir;
  ProjectFixture p(dir);
  p.SoundText("[Sounds]\r\nNumStaticSounds=1\r\n");
  SoundSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  s.Options().AddItem(ctl::SoundOptions::lstSoundINI, "left over");
  auto previous = platform::SetFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::SetAttr ? 70 : 0; });
  const bool whole = ReadSoundINIfile(s.state, s.Options());
  platform::SetFaultHook(previous);
  EXPECT_FALSE(whole);
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Unexpected error in ReadSoundINIfile: Permission denied ( 70)"});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::None);
  EXPECT_FALSE(s.messages.messages[0].title.has_value());
  EXPECT_TRUE(s.Listing().empty());
}

TEST(SoundOptions, OKHidesTheDialog) {
  TempDir dir;
  ProjectFixture p(dir);
  p.SoundText("");
  SoundSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  bool visibleBefore = false, visibleAfter = true;
  s.host.onShow[forms::kSoundOptions] = [&](ValueFormView& d) {
    visibleBefore = d.Visible(forms::kSoundOptions);
    d.Click(ctl::SoundOptions::OKButton);
    visibleAfter = d.Visible(forms::kSoundOptions);
  };
  s.PressSoundOptions();
  EXPECT_TRUE(visibleBefore);
  EXPECT_FALSE(visibleAfter);
}

TEST(ListingLines, SplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"caf\xe9=1\r\n", {"caf\xe9=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(ListingLines(c.text), c.lines);
  }
}

// clang-format off
const std::vector<std::string> kExpectedSoundNames = {
    "airplane01",  "airplane02",    "airplane03",     "airplaneidle03", "Applause01",    "Applause02",
    "Applause03",  "auto",          "baby01",         "bedsprings02",   "biomech01",     "bonus",
    "boo_01",      "bubbles",       "cat02",          "chant",          "chevelle",      "chevelle2",
    "compressor02", "crapper",      "CrowdLoop",      "cwtune",         "diesel",        "drip02",
    "duck02",      "FALL01",        "FALL02",         "FALL03",         "FALL04",        "FALL05",
    "FALL06",      "flies01",       "frog03",         "gondola",        "grainelevator", "growl05",
    "Heli01",      "HOLD_01",       "HTTower",        "HTTower02",      "HTTower03",     "hut",
    "islandcandy", "it",            "JetPass01",      "landhard01",     "launch",        "oh_01",
    "oilwell02",   "phone01",       "pump",           "radio",          "radiostatic",   "radiostatic02",
    "shop01",      "shop02",        "shovel01",       "Silence_08",     "Silence_16",    "skilift",
    "speedbag",    "suv",           "telemetry",      "thehive",        "tractor02",     "trailer",
    "trainengine", "trainhorndistant01", "trainloop01", "trainloop02",  "trainloop03",   "trainsignal01",
    "trainsignal02", "truck06",     "truckidle02",    "tv02",           "voices",        "voicesmusic",
    "Waypoint",    "whenitrains",   "Wind01",         "windgenerator",  "windgenerator02", "windmill",
    "WRECK01",     "WRECK02",       "WRECK03",        "WRECK04",        "WRECK05",       "WRECK06",
    "zepplin"};
// clang-format on

std::vector<std::string> Items(const FormView& f, const std::string& control) {
  std::vector<std::string> out;
  for (int i = 0; i < f.ListCount(control); ++i) out.push_back(f.ListItem(control, i));
  return out;
}

TEST(LoadSoundResourceList, AddsTheInternalNamesInTheGamesOrder) {
  ValueFormView editor{forms::kStaticSoundOptions};
  editor.SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "typed");
  LoadSoundResourceList(editor);
  EXPECT_EQ(Items(editor, ctl::StaticSoundOptions::comboSoundResourceFile), kExpectedSoundNames);
  EXPECT_EQ(editor.Text(ctl::StaticSoundOptions::comboSoundResourceFile), "typed");
}

TEST(LoadSoundResourceList, StartUpFillsBothEditorsOnce) {
  TempDir dir;
  vpm::test::ProgramSession program(dir);
  ASSERT_TRUE(program.Main().Enabled(ctl::Main::btnBrowseProjectFile)) << ::testing::PrintToString(program.Texts());
  EXPECT_EQ(Items(program.host.Form(forms::kStaticSoundOptions), ctl::StaticSoundOptions::comboSoundResourceFile),
            kExpectedSoundNames);
  EXPECT_EQ(Items(program.host.Form(forms::kObjectSoundOptions), ctl::ObjectSoundOptions::comboSoundResourceFile),
            kExpectedSoundNames);
}

}  // namespace
