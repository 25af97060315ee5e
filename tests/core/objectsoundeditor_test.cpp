// SPDX-License-Identifier: GPL-3.0-or-later
// The object sound editor: the model list with its marks, loading, saving and deleting the
// sound of a model ([Model<n>] of the Sound INI file), the checks of its fields.
#include "sounds/ObjectSoundEditor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/ObjectSoundOptions.h"
#include "controls/OpenFile.h"
#include "controls/SoundOptions.h"
#include "ini/IniAccess.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "support/ProjectFixture.h"
#include "support/SoundSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::CrLfLines;
using vpm::test::ProjectFixture;
using vpm::test::SoundSession;
using vpm::test::TempDir;

namespace {

using Lines = std::vector<std::string>;

const char* const kSoundFile =
    "[Sounds]\r\n"
    "NumStaticSounds=1\r\n"
    "\r\n"
    "[StaticSound1]\r\n"
    "SoundType=Emitter\r\n"
    "Position=1.0,2.0,3.0\r\n"
    "SoundResourceFile=Wind01\r\n"
    "SoundMaxDistance=200.0\r\n"
    "SoundMinDistance=20.0\r\n"
    "SoundLooping=T\r\n"
    "SoundForce2D=F\r\n"
    "\r\n"
    "[Model2]\r\n"
    "SoundResourceFile=CrowdLoop\r\n"
    "SoundMaxDistance=150.5\r\n"
    "SoundMinDistance=-10.0\r\n"
    "SoundLooping=F\r\n"
    "SoundForce2D=T\r\n"
    "\r\n"
    "[Model3]\r\n"
    "SoundLooping=T\r\n";

class ObjectSoundEditor : public ::testing::Test {
 protected:
  void Start(const char* soundText = kSoundFile) {
    if (soundText) p.SoundText(soundText);
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    if (!soundText) s.messages.Answer(MsgAnswer::Yes);
    s.PressSoundOptions();
    s.messages.messages.clear();
    s.Options().Click(ctl::SoundOptions::btnAddEditObjectSound);
  }
  ValueFormView& E() { return s.Object(); }
  // Picks the list item of model n.
  void Pick(int n) {
    E().SetText(ctl::ObjectSoundOptions::comboSelectModel,
                E().ListItem(ctl::ObjectSoundOptions::comboSelectModel, n - 1));
  }
  Lines Items() {
    Lines out;
    for (int i = 0; i < E().ListCount(ctl::ObjectSoundOptions::comboSelectModel); ++i)
      out.push_back(E().ListItem(ctl::ObjectSoundOptions::comboSelectModel, i));
    return out;
  }
  Lines FileLines() { return CrLfLines(p.Read("_Sound.ini")); }

  TempDir dir;
  ProjectFixture p{dir};
  SoundSession s;
};

TEST_F(ObjectSoundEditor, ListsEveryModelAndMarksThoseWithASound) {
  Start();
  EXPECT_EQ(s.host.shown.back(), forms::kObjectSoundOptions);
  // Model 3 has only SoundLooping: no sound resource, so no mark.
  EXPECT_EQ(Items(), (Lines{"Model1: Rock.slt", "* Model2: Tree.slt", "Model3: Hay.x"}));
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSelectModel), "");
  EXPECT_EQ(E().Caption(ctl::ObjectSoundOptions::frameModelNumber), "Model Number");
  EXPECT_FALSE(E().Enabled(ctl::ObjectSoundOptions::btnDeleteObjectSound));
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
}

TEST_F(ObjectSoundEditor, TheListIsRebuiltOnEveryOpening) {
  Start();
  E().Click(ctl::ObjectSoundOptions::CancelButton);
  s.Options().Click(ctl::SoundOptions::btnAddEditObjectSound);
  EXPECT_EQ(Items().size(), 3u);
}

TEST_F(ObjectSoundEditor, PickingAModelShowsItsSound) {
  Start();
  Pick(2);
  EXPECT_EQ(E().Caption(ctl::ObjectSoundOptions::frameModelNumber), "Model2");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundResourceFile), "CrowdLoop");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::mskSoundMaxDistance), "0150.5");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::mskSoundMinDistance), "-0010.0");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundLooping), "F");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundForce2D), "T");
  EXPECT_TRUE(E().Enabled(ctl::ObjectSoundOptions::btnDeleteObjectSound));
}

TEST_F(ObjectSoundEditor, PickingAModelWithoutASoundShowsTheDefaults) {
  Start();
  Pick(2);
  Pick(1);
  EXPECT_EQ(E().Caption(ctl::ObjectSoundOptions::frameModelNumber), "Model1");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundResourceFile), "");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::mskSoundMaxDistance), "0000.0");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::mskSoundMinDistance), "0000.0");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundLooping), "T");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundForce2D), "F");
  EXPECT_FALSE(E().Enabled(ctl::ObjectSoundOptions::btnDeleteObjectSound));
}

TEST_F(ObjectSoundEditor, AModelWithOnlyAFlagCanBeDeletedThoughItIsNotMarked) {
  Start();
  Pick(3);
  EXPECT_EQ(E().Caption(ctl::ObjectSoundOptions::frameModelNumber), "Model3");
  EXPECT_TRUE(E().Enabled(ctl::ObjectSoundOptions::btnDeleteObjectSound));
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundResourceFile), "");
}

TEST_F(ObjectSoundEditor, SavingASoundForANewModelAddsItsSectionAtTheEnd) {
  Start();
  Pick(1);
  E().SetText(ctl::ObjectSoundOptions::comboSoundResourceFile, "Heli01");
  E().SetText(ctl::ObjectSoundOptions::mskSoundMaxDistance, "0300");
  E().SetText(ctl::ObjectSoundOptions::mskSoundMinDistance, "12.5");
  E().Click(ctl::ObjectSoundOptions::btnSave);
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  Lines expected = CrLfLines(kSoundFile);
  for (const char* l : {"[Model1]", "SoundResourceFile=Heli01", "SoundMaxDistance=300.0", "SoundMinDistance=12.5",
                        "SoundLooping=T", "SoundForce2D=F"})
    expected.push_back(l);
  EXPECT_EQ(FileLines(), expected);
  EXPECT_FALSE(E().Visible(forms::kObjectSoundOptions));
  EXPECT_EQ(E().Caption(ctl::ObjectSoundOptions::frameModelNumber), "Model Number");
  EXPECT_EQ(s.Listing(), expected);
  EXPECT_EQ(s.state.StaticSoundCount, 1);
}

TEST_F(ObjectSoundEditor, SavingAChangedSoundOverwritesItsKeysInPlace) {
  Start();
  Pick(2);
  E().SetText(ctl::ObjectSoundOptions::comboSoundResourceFile, "radio");
  E().Click(ctl::ObjectSoundOptions::btnSave);
  Lines expected = CrLfLines(kSoundFile);
  // The other keys are written again with the values shown, which are the file's.
  for (auto& l : expected)
    if (l == "SoundResourceFile=CrowdLoop") l = "SoundResourceFile=radio";
  EXPECT_EQ(FileLines(), expected);
}

TEST_F(ObjectSoundEditor, TheFirstSoundOfAnEmptyFileLeavesTheSoundsSectionOut) {
  Start(nullptr);
  Pick(3);
  E().SetText(ctl::ObjectSoundOptions::comboSoundResourceFile, "MyEngine");
  E().Click(ctl::ObjectSoundOptions::btnSave);
  EXPECT_EQ(FileLines(), (Lines{"[Model3]", "SoundResourceFile=MyEngine", "SoundMaxDistance=0.0",
                                "SoundMinDistance=0.0", "SoundLooping=T", "SoundForce2D=F"}));
}

TEST_F(ObjectSoundEditor, SaveNeedsAModelAndASound) {
  struct Case {
    int model;  // 0: none picked
    const char* resource;
  };
  const Case cases[] = {{0, "Heli01"}, {1, ""}, {0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " " + c.resource);
    TempDir caseDir;
    ProjectFixture cp(caseDir);
    cp.SoundText(kSoundFile);
    SoundSession cs;
    ASSERT_TRUE(cs.Open(cp.Write()));
    cs.PressSoundOptions();
    cs.Options().Click(ctl::SoundOptions::btnAddEditObjectSound);
    ValueFormView& e = cs.Object();
    if (c.model)
      e.SetText(ctl::ObjectSoundOptions::comboSelectModel,
                e.ListItem(ctl::ObjectSoundOptions::comboSelectModel, c.model - 1));
    e.SetText(ctl::ObjectSoundOptions::comboSoundResourceFile, c.resource);
    e.Click(ctl::ObjectSoundOptions::btnSave);
    ASSERT_EQ(cs.Texts(), Lines{"Form Incomplete!!  Please complete all entries."});
    EXPECT_EQ(cs.messages.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(cs.messages.messages[0].title, cs.state.MsgTitle);
    EXPECT_EQ(cp.Read("_Sound.ini"), kSoundFile);
  }
}

TEST_F(ObjectSoundEditor, CancelWritesNothing) {
  Start();
  Pick(2);
  E().SetText(ctl::ObjectSoundOptions::comboSoundResourceFile, "radio");
  E().Click(ctl::ObjectSoundOptions::CancelButton);
  EXPECT_EQ(p.Read("_Sound.ini"), kSoundFile);
  EXPECT_EQ(E().Caption(ctl::ObjectSoundOptions::frameModelNumber), "Model Number");
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundResourceFile), "");
}

TEST_F(ObjectSoundEditor, DeletingASoundRemovesItsSectionAndTheBlankLineAbove) {
  Start();
  Pick(2);
  s.messages.Answer(MsgAnswer::OK);
  E().Click(ctl::ObjectSoundOptions::btnDeleteObjectSound);
  ASSERT_EQ(s.Texts(), Lines{"Are you sure you want to delete this entry?"});
  EXPECT_EQ(s.messages.messages[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::None);
  Lines expected = CrLfLines(kSoundFile);
  const auto model2 = std::find(expected.begin(), expected.end(), "[Model2]");
  expected.erase(model2 - 1, model2 + 6);
  EXPECT_EQ(FileLines(), expected);
  EXPECT_EQ(s.Listing(), expected);
  EXPECT_EQ(GetINIString("Sounds", "NumStaticSounds", p.Win("_Sound.ini")), "1");
  EXPECT_FALSE(E().Visible(forms::kObjectSoundOptions));
  // Opened again, the model is no longer marked.
  s.Options().Click(ctl::SoundOptions::btnAddEditObjectSound);
  EXPECT_EQ(Items()[1], "Model2: Tree.slt");
}

TEST_F(ObjectSoundEditor, DeletingTheFirstModelDoesNotTouchModelTen) {
  p.Models(10, "Rock.slt");
  Start("[Model1]\r\nSoundResourceFile=radio\r\n[Model10]\r\nSoundResourceFile=tv02\r\n");
  Pick(1);
  s.messages.Answer(MsgAnswer::OK);
  E().Click(ctl::ObjectSoundOptions::btnDeleteObjectSound);
  EXPECT_EQ(FileLines(), (Lines{"[Model10]", "SoundResourceFile=tv02"}));
}

TEST_F(ObjectSoundEditor, CancellingTheQuestionKeepsTheSound) {
  Start();
  Pick(2);
  s.messages.Answer(MsgAnswer::Cancel);
  E().Click(ctl::ObjectSoundOptions::btnDeleteObjectSound);
  EXPECT_EQ(p.Read("_Sound.ini"), kSoundFile);
}

TEST_F(ObjectSoundEditor, AFailedRewriteLeavesTheOldFileWhole) {
  Start();
  Pick(2);
  s.messages.Answer(MsgAnswer::OK);
  // The key deletions and the listing are written into a copy of the file; the copy's rename
  // over the file then finds the folder read-only.
  std::string beforeRewrite;
  auto previous = platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
    if (op != platform::FileOp::Rename || path != p.Win("_Sound.ini")) return 0;
    beforeRewrite = p.Read("_Sound.ini");
    return 70;
  });
  E().Click(ctl::ObjectSoundOptions::btnDeleteObjectSound);
  platform::SetFaultHook(previous);
  EXPECT_EQ(s.Texts(), (Lines{"Are you sure you want to delete this entry?",
                              "Unexpected error in DeleteObjectSoundEntry: Permission denied ( 70)"}));
  ASSERT_FALSE(beforeRewrite.empty());
  EXPECT_EQ(p.Read("_Sound.ini"), beforeRewrite);
  EXPECT_EQ(p.Read("_Sound.ini"), kSoundFile) << "none of the deletions reached the file";
  for (const auto& entry : std::filesystem::directory_iterator(p.FolderNative()))
    EXPECT_EQ(entry.path().filename().string().find("vpm-tmp"), std::string::npos) << entry.path();
  const Lines lines = FileLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[Model2]"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[StaticSound1]"), lines.end());
}

TEST_F(ObjectSoundEditor, AFailedSaveKeepsTheEditorOpen) {
  Start();
  s.host.Show(forms::kObjectSoundOptions);
  Pick(1);
  E().SetText(ctl::ObjectSoundOptions::comboSoundResourceFile, "radio");
  auto previous = platform::SetFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Write && path.find("_Sound.ini") != std::string::npos ? 61 : 0;
  });
  E().Click(ctl::ObjectSoundOptions::btnSave);
  platform::SetFaultHook(previous);
  ASSERT_FALSE(s.Texts().empty());
  EXPECT_EQ(s.Texts().back(), "Unexpected error in SaveObjectSound: Path/File access error ( 75)");
  EXPECT_TRUE(E().Visible(forms::kObjectSoundOptions));
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundResourceFile), "radio");
  EXPECT_EQ(p.Read("_Sound.ini"), kSoundFile);
}

TEST_F(ObjectSoundEditor, BrowseRefusesAnInternalNameAndTakesAnyOther) {
  Start();
  dir.Write("Dune/CROWDLOOP.wav", "RIFF");
  dir.Write("Dune/engine.v2.wav", "RIFF");
  std::string pick;
  s.host.onShow[forms::kOpenFile] = [&](ValueFormView& d) {
    d.SetText(ctl::OpenFile::txtFileName, pick);
    d.Click(ctl::OpenFile::btnOpen);
  };
  Pick(1);
  pick = "engine.v2.wav";
  E().Click(ctl::ObjectSoundOptions::btnBrowseObjectWav);
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundResourceFile), "engine.v2");
  pick = "CROWDLOOP.wav";
  E().Click(ctl::ObjectSoundOptions::btnBrowseObjectWav);
  EXPECT_EQ(s.Texts(), Lines{"Invalid File Name!!  There is already an internal Wav file with the same name.  "
                             "Please rename your Wav file."});
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundResourceFile), "engine.v2");
}

TEST_F(ObjectSoundEditor, FlagAndNumberBoxesFollowTheirLostFocusRules) {
  Start();
  E().SetText(ctl::ObjectSoundOptions::comboSoundLooping, "q");
  E().onLostFocus(ctl::ObjectSoundOptions::comboSoundLooping);
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundLooping), "T");
  E().SetText(ctl::ObjectSoundOptions::comboSoundForce2D, "q");
  E().onLostFocus(ctl::ObjectSoundOptions::comboSoundForce2D);
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::comboSoundForce2D), "F");
  E().SetText(ctl::ObjectSoundOptions::mskSoundMaxDistance, "75");
  E().onLostFocus(ctl::ObjectSoundOptions::mskSoundMaxDistance);
  EXPECT_EQ(E().Text(ctl::ObjectSoundOptions::mskSoundMaxDistance), "0075.0");
}

TEST_F(ObjectSoundEditor, ALargeSceneListsEveryModelWithItsMark) {
  // Both files are large enough for the INI engine's own reader.
  const int models = 2000;
  p.Models(models, "Rock.slt,Tree.slt");
  std::string sound;
  for (int n = 1; n <= models; n += 3)
    sound += "[Model" + std::to_string(n) +
             "]\r\nSoundResourceFile=radio\r\nSoundMaxDistance=150.0\r\nSoundMinDistance=10.0\r\n"
             "SoundLooping=T\r\nSoundForce2D=F\r\n\r\n";
  ASSERT_GT(sound.size(), static_cast<size_t>(kIniStoreReadSize));
  Start(sound.c_str());
  const Lines items = Items();
  ASSERT_EQ(items.size(), static_cast<size_t>(models));
  EXPECT_EQ(items[0], "* Model1: Rock.slt");
  EXPECT_EQ(items[1], "Model2: Tree.slt");
  EXPECT_EQ(items[1998], "* Model1999: Rock.slt");
  EXPECT_EQ(items[1999], "Model2000: Tree.slt");
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& i) { return i.rfind("* ", 0) == 0; }), 667);
}

}  // namespace
