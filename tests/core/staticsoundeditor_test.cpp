// SPDX-License-Identifier: GPL-3.0-or-later
// The static sound editor: adding, editing, stepping through and deleting [StaticSound<i>]
// sections, the checks of its fields and the model position lookup.
#include "sounds/StaticSoundEditor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/OpenFile.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "controls/View5X5CoordinateMap.h"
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

// The section lines of static sound i as the editor writes them.
Lines SoundSection(int i, const std::string& resource, const std::string& position = "1.0,2.0,3.0") {
  return {"[StaticSound" + std::to_string(i) + "]",
          "SoundType=Emitter",
          "Position=" + position,
          "SoundResourceFile=" + resource,
          "SoundMaxDistance=200.0",
          "SoundMinDistance=20.0",
          "SoundLooping=T",
          "SoundForce2D=F"};
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string Text(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A Sound INI file with static sounds 1..n (resources "sound1".."soundN"), sections separated by
// blank lines, and an object sound of model 2 at the end.
std::string FileWithSounds(int n) {
  Lines lines = {"[Sounds]", "NumStaticSounds=" + std::to_string(n)};
  for (int i = 1; i <= n; ++i) {
    lines.push_back("");
    Lines sec = SoundSection(i, "sound" + std::to_string(i), std::to_string(i) + ".0,-4.5,310.0");
    lines.insert(lines.end(), sec.begin(), sec.end());
  }
  for (const char* l : {"", "[Model2]", "SoundResourceFile=CrowdLoop", "SoundMaxDistance=150.0",
                        "SoundMinDistance=10.0", "SoundLooping=T", "SoundForce2D=F"})
    lines.push_back(l);
  return Text(lines);
}

class StaticSoundEditor : public ::testing::Test {
 protected:
  // Opens the project with that Sound INI text (none when nullptr) and the Sound Options dialog.
  void Start(const char* soundText) {
    if (soundText) p.SoundText(soundText);
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    if (!soundText) s.messages.Answer(MsgAnswer::Yes);
    s.PressSoundOptions();
    s.messages.messages.clear();
  }
  ValueFormView& E() { return s.Static(); }
  void Fill(const std::string& resource, const std::string& x = "1", const std::string& y = "2",
            const std::string& z = "3") {
    E().SetText(ctl::StaticSoundOptions::mskPositionX, x);
    E().SetText(ctl::StaticSoundOptions::mskPositionY, y);
    E().SetText(ctl::StaticSoundOptions::mskPositionZ, z);
    E().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, resource);
    E().SetText(ctl::StaticSoundOptions::mskSoundMaxDistance, "200");
    E().SetText(ctl::StaticSoundOptions::mskSoundMinDistance, "20");
  }
  void AddSound(const std::string& resource) {
    s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
    Fill(resource);
    E().Click(ctl::StaticSoundOptions::btnSave);
  }
  Lines FileLines() { return CrLfLines(p.Read("_Sound.ini")); }

  TempDir dir;
  ProjectFixture p{dir};
  SoundSession s;
};

TEST_F(StaticSoundEditor, AddOpensAnEmptyEditorForTheNextSection) {
  Start(FileWithSounds(3).c_str());
  E().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "left over");
  E().SetText(ctl::StaticSoundOptions::mskPositionX, "55");
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  EXPECT_EQ(s.host.shown.back(), forms::kStaticSoundOptions);
  EXPECT_TRUE(s.state.AddingStaticSound);
  EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::frameStaticSound), "StaticSound4");
  for (const char* box : {ctl::StaticSoundOptions::mskPositionX, ctl::StaticSoundOptions::mskPositionY,
                          ctl::StaticSoundOptions::mskPositionZ, ctl::StaticSoundOptions::mskSoundMaxDistance,
                          ctl::StaticSoundOptions::mskSoundMinDistance})
    EXPECT_EQ(E().Text(box), "0000.0") << box;
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile), "");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundLooping), "T");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundForce2D), "F");
  for (const char* b : {ctl::StaticSoundOptions::btnBack, ctl::StaticSoundOptions::btnForward,
                        ctl::StaticSoundOptions::btnDeleteStaticSound})
    EXPECT_FALSE(E().Visible(b)) << b;
}

TEST_F(StaticSoundEditor, SavingAnAddedSoundWritesTheCountFirstThenTheSection) {
  Start(FileWithSounds(3).c_str());
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  Fill("Wind01", "120", "-4.5", "310");
  E().SetText(ctl::StaticSoundOptions::comboSoundLooping, "F");
  E().Click(ctl::StaticSoundOptions::btnSave);
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  EXPECT_EQ(s.state.StaticSoundCount, 4);
  const Lines lines = FileLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "NumStaticSounds=4");
  Lines added = SoundSection(4, "Wind01", "120.0,-4.5,310.0");
  added[6] = "SoundLooping=F";
  EXPECT_EQ(Lines(lines.end() - 8, lines.end()), added);
  // The editor is closed and emptied, the dialog shows the new file.
  EXPECT_FALSE(E().Visible(forms::kStaticSoundOptions));
  EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::frameStaticSound), "");
  EXPECT_EQ(s.Options().Caption(ctl::SoundOptions::lblNumStaticSounds), "4");
  EXPECT_EQ(s.Listing(), lines);
}

TEST_F(StaticSoundEditor, TheFirstSoundOfAnEmptyFileCreatesBothSections) {
  Start(nullptr);
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::frameStaticSound), "StaticSound1");
  E().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "CrowdLoop");
  E().Click(ctl::StaticSoundOptions::btnSave);
  EXPECT_EQ(FileLines(),
            Join({{"[Sounds]", "NumStaticSounds=1"},
                  {"[StaticSound1]", "SoundType=Emitter", "Position=0.0,0.0,0.0", "SoundResourceFile=CrowdLoop",
                   "SoundMaxDistance=0.0", "SoundMinDistance=0.0", "SoundLooping=T", "SoundForce2D=F"}}));
  EXPECT_TRUE(s.Options().Enabled(ctl::SoundOptions::btnEditStaticSound));
}

TEST_F(StaticSoundEditor, SaveWithoutASoundResourceWritesNothing) {
  Start(FileWithSounds(1).c_str());
  const std::string before = p.Read("_Sound.ini");
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  Fill("");
  E().Click(ctl::StaticSoundOptions::btnSave);
  ASSERT_EQ(s.Texts(), Lines{"Form Incomplete!!  Please select a valid Sound Resource File."});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(s.messages.messages[0].title, s.state.MsgTitle);
  EXPECT_EQ(p.Read("_Sound.ini"), before);
  EXPECT_EQ(s.state.StaticSoundCount, 1);
  EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::frameStaticSound), "StaticSound2");  // still in the editor
}

TEST_F(StaticSoundEditor, NumbersAreStoredInTheirFileFormat) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {{"", "0.0"},         {"0000.0", "0.0"},    {"0120.0", "120.0"}, {"12.34", "12.3"},
                        {"-4.5", "-4.5"},    {"9999.9", "9999.9"}, {"7abc", "7.0"},     {"abc", "0.0"},
                        {"-0004.5", "-4.5"}, {".5", "0.5"}};
  Start(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
    Fill("Wind01", c.typed, "1", "2");
    E().SetText(ctl::StaticSoundOptions::mskSoundMaxDistance, c.typed);
    E().Click(ctl::StaticSoundOptions::btnSave);
    const std::string section = "StaticSound" + std::to_string(s.state.StaticSoundCount);
    EXPECT_EQ(GetINIString(section, "Position", p.Win("_Sound.ini")), std::string(c.stored) + ",1.0,2.0");
    EXPECT_EQ(GetINIString(section, "SoundMaxDistance", p.Win("_Sound.ini")), c.stored);
  }
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
}

TEST_F(StaticSoundEditor, EditShowsTheFirstSoundAsTheFileHoldsIt) {
  Start(FileWithSounds(2).c_str());
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  EXPECT_FALSE(s.state.AddingStaticSound);
  EXPECT_EQ(s.state.CurrentStaticSound, 1);
  EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::frameStaticSound), "StaticSound1");
  EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::lblSoundType), "Emitter");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskPositionX), "0001.0");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskPositionY), "-0004.5");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskPositionZ), "0310.0");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile), "sound1");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskSoundMaxDistance), "0200.0");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskSoundMinDistance), "0020.0");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundLooping), "T");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundForce2D), "F");
  for (const char* b : {ctl::StaticSoundOptions::btnBack, ctl::StaticSoundOptions::btnForward,
                        ctl::StaticSoundOptions::btnDeleteStaticSound})
    EXPECT_TRUE(E().Visible(b)) << b;
  EXPECT_FALSE(E().Enabled(ctl::StaticSoundOptions::btnBack));
  EXPECT_TRUE(E().Enabled(ctl::StaticSoundOptions::btnForward));
}

TEST_F(StaticSoundEditor, MissingKeysShowAsEmptyAndFlagsAsTheyStand) {
  Start("[Sounds]\r\nNumStaticSounds=1\r\n[StaticSound1]\r\nSoundType=Ambient\r\nPosition=5\r\nSoundLooping=t\r\n");
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::lblSoundType), "Ambient");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskPositionX), "0005.0");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskPositionY), "0000.0");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskPositionZ), "0000.0");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile), "");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskSoundMaxDistance), "0000.0");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundLooping), "t");
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundForce2D), "");
  // With one sound both navigation buttons are disabled.
  EXPECT_FALSE(E().Enabled(ctl::StaticSoundOptions::btnBack));
  EXPECT_FALSE(E().Enabled(ctl::StaticSoundOptions::btnForward));
}

TEST_F(StaticSoundEditor, BackAndForwardStepThroughTheSounds) {
  Start(FileWithSounds(3).c_str());
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  struct Step {
    const char* button;
    int current;
    bool back, forward;
  };
  const Step steps[] = {
      {ctl::StaticSoundOptions::btnForward, 2, true, true},  {ctl::StaticSoundOptions::btnForward, 3, true, false},
      {ctl::StaticSoundOptions::btnForward, 3, true, false}, {ctl::StaticSoundOptions::btnBack, 2, true, true},
      {ctl::StaticSoundOptions::btnBack, 1, false, true},    {ctl::StaticSoundOptions::btnBack, 1, false, true}};
  int previous = 1;
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(st.button) + " to " + std::to_string(st.current));
    E().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "unsaved");
    E().Click(st.button);
    EXPECT_EQ(s.state.CurrentStaticSound, st.current);
    EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::frameStaticSound), "StaticSound" + std::to_string(st.current));
    // A step drops unsaved changes and shows the next sound; a step that cannot move keeps them.
    const bool moved = st.current != previous;
    EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile),
              moved ? "sound" + std::to_string(st.current) : "unsaved");
    previous = st.current;
    EXPECT_EQ(E().Enabled(ctl::StaticSoundOptions::btnBack), st.back);
    EXPECT_EQ(E().Enabled(ctl::StaticSoundOptions::btnForward), st.forward);
  }
  EXPECT_EQ(p.Read("_Sound.ini"), FileWithSounds(3));  // stepping writes nothing
}

TEST_F(StaticSoundEditor, SavingInEditModeOverwritesTheShownSectionOnly) {
  Start(FileWithSounds(3).c_str());
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  E().Click(ctl::StaticSoundOptions::btnForward);
  E().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "Heli01");
  E().SetText(ctl::StaticSoundOptions::mskPositionZ, "0042.5");
  E().Click(ctl::StaticSoundOptions::btnSave);
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  Lines expected = CrLfLines(FileWithSounds(3));
  for (auto& l : expected) {
    if (l == "Position=2.0,-4.5,310.0") l = "Position=2.0,-4.5,42.5";
    if (l == "SoundResourceFile=sound2") l = "SoundResourceFile=Heli01";
  }
  EXPECT_EQ(FileLines(), expected);
  EXPECT_EQ(s.state.StaticSoundCount, 3);
}

TEST_F(StaticSoundEditor, CancelWritesNothingAndEmptiesTheEditor) {
  Start(FileWithSounds(2).c_str());
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  E().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "changed");
  E().Click(ctl::StaticSoundOptions::CancelButton);
  EXPECT_EQ(p.Read("_Sound.ini"), FileWithSounds(2));
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile), "");
  EXPECT_EQ(E().Caption(ctl::StaticSoundOptions::frameStaticSound), "");
  EXPECT_FALSE(E().Visible(forms::kStaticSoundOptions));
}

// Opens sound `shown` of a file of `count` sounds and deletes it, answering the question OK.
class StaticSoundDelete : public StaticSoundEditor {
 protected:
  void Delete(int count, int shown) {
    Start(FileWithSounds(count).c_str());
    s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
    for (int i = 1; i < shown; ++i) E().Click(ctl::StaticSoundOptions::btnForward);
    s.messages.Answer(MsgAnswer::OK);
    E().Click(ctl::StaticSoundOptions::btnDeleteStaticSound);
  }
};

TEST_F(StaticSoundDelete, TheLastSoundMovesIntoTheGap) {
  Delete(4, 2);
  ASSERT_EQ(s.Texts(), Lines{"Are you sure you want to delete this entry?"});
  EXPECT_EQ(s.messages.messages[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::None);
  EXPECT_EQ(s.messages.messages[0].title, s.state.MsgTitle);
  Lines expected = CrLfLines(FileWithSounds(4));
  expected[1] = "NumStaticSounds=3";
  // [StaticSound2] takes sound 4's values; sound 4's header and the blank line above it go.
  for (auto& l : expected) {
    if (l == "Position=2.0,-4.5,310.0") l = "Position=4.0,-4.5,310.0";
    if (l == "SoundResourceFile=sound2") l = "SoundResourceFile=sound4";
  }
  const auto four = std::find(expected.begin(), expected.end(), "[StaticSound4]");
  expected.erase(four - 1, four + 8);
  EXPECT_EQ(FileLines(), expected);
  EXPECT_EQ(s.Listing(), expected);
  EXPECT_EQ(s.state.StaticSoundCount, 3);
  EXPECT_EQ(s.Options().Caption(ctl::SoundOptions::lblNumStaticSounds), "3");
  EXPECT_FALSE(E().Visible(forms::kStaticSoundOptions));
}

TEST_F(StaticSoundDelete, DeletingTheLastSoundLeavesTheOthersUntouched) {
  Delete(4, 4);
  Lines expected = CrLfLines(FileWithSounds(4));
  expected[1] = "NumStaticSounds=3";
  const auto four = std::find(expected.begin(), expected.end(), "[StaticSound4]");
  expected.erase(four - 1, four + 8);
  EXPECT_EQ(FileLines(), expected);
}

TEST_F(StaticSoundDelete, DeletingTheOnlySoundRemovesTheSoundsSectionToo) {
  Delete(1, 1);
  // The blank line below [Sounds] had no header under it to go with, so it stays.
  EXPECT_EQ(FileLines(), (Lines{"", "[Model2]", "SoundResourceFile=CrowdLoop", "SoundMaxDistance=150.0",
                                "SoundMinDistance=10.0", "SoundLooping=T", "SoundForce2D=F"}));
  EXPECT_EQ(s.state.StaticSoundCount, 0);
  EXPECT_EQ(s.Options().Caption(ctl::SoundOptions::lblNumStaticSounds), "0");
  EXPECT_FALSE(s.Options().Enabled(ctl::SoundOptions::btnEditStaticSound));
}

TEST_F(StaticSoundDelete, TenSoundsDeletingTheFirstKeepsSoundTen) {
  // "[STATICSOUND1]" must not match "[StaticSound10]".
  Delete(10, 1);
  const Lines lines = FileLines();
  EXPECT_EQ(lines[1], "NumStaticSounds=9");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[StaticSound1]"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "[StaticSound10]"), lines.end());
  EXPECT_EQ(GetINIString("StaticSound1", "SoundResourceFile", p.Win("_Sound.ini")), "sound10");
  EXPECT_EQ(GetINIString("StaticSound9", "SoundResourceFile", p.Win("_Sound.ini")), "sound9");
}

TEST_F(StaticSoundDelete, ALargeFileWrittenThroughTheIniStoreKeepsItsNumberingGapFree) {
  // 400 sounds make a file well above the size from which the INI engine rewrites files itself.
  const int count = 400;
  const std::string text = FileWithSounds(count);
  ASSERT_GT(text.size(), static_cast<size_t>(kIniStoreWriteSize));
  Delete(count, 2);
  ASSERT_EQ(s.Texts(), Lines{"Are you sure you want to delete this entry?"});
  const std::string file = p.Win("_Sound.ini");
  EXPECT_EQ(GetINIString("Sounds", "NumStaticSounds", file), "399");
  EXPECT_EQ(GetINIString("StaticSound2", "SoundResourceFile", file), "sound400");
  EXPECT_EQ(GetINIString("StaticSound2", "Position", file), "400.0,-4.5,310.0");
  EXPECT_EQ(GetINIString("StaticSound399", "SoundResourceFile", file), "sound399");
  const Lines lines = FileLines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "[StaticSound400]"), lines.end());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[StaticSound2]"), 1);
  EXPECT_EQ(lines.size(), CrLfLines(text).size() - 9);
  EXPECT_EQ(s.state.StaticSoundCount, 399);
}

TEST_F(StaticSoundDelete, CancelKeepsTheSoundAndTheEditor) {
  Start(FileWithSounds(2).c_str());
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  s.host.Show(forms::kStaticSoundOptions);
  s.messages.Answer(MsgAnswer::Cancel);
  E().Click(ctl::StaticSoundOptions::btnDeleteStaticSound);
  EXPECT_EQ(p.Read("_Sound.ini"), FileWithSounds(2));
  EXPECT_TRUE(E().Visible(forms::kStaticSoundOptions));
}

TEST_F(StaticSoundDelete, AFailedRewriteLeavesTheOldFileWhole) {
  Start(FileWithSounds(3).c_str());
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  s.messages.Answer(MsgAnswer::OK);
  // The key moves, the lowered count and the listing are written into a copy of the file; the
  // disk is full for the copy's rename over the file.
  std::string beforeRewrite;
  auto previous = platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
    if (op != platform::FileOp::Rename || path != p.Win("_Sound.ini")) return 0;
    beforeRewrite = p.Read("_Sound.ini");
    return 61;
  });
  E().Click(ctl::StaticSoundOptions::btnDeleteStaticSound);
  platform::SetFaultHook(previous);
  EXPECT_EQ(s.Texts(), (Lines{"Are you sure you want to delete this entry?",
                              "Unexpected error in DeleteStaticSoundEntry: Disk full ( 61)"}));
  ASSERT_FALSE(beforeRewrite.empty());
  EXPECT_EQ(p.Read("_Sound.ini"), beforeRewrite);
  EXPECT_EQ(p.Read("_Sound.ini"), FileWithSounds(3)) << "none of the changes reached the file";
  EXPECT_EQ(GetINIString("StaticSound1", "SoundResourceFile", p.Win("_Sound.ini")), "sound1");
  EXPECT_EQ(GetINIString("StaticSound3", "SoundResourceFile", p.Win("_Sound.ini")), "sound3");
  EXPECT_EQ(GetINIString("Model2", "SoundResourceFile", p.Win("_Sound.ini")), "CrowdLoop");
  const Lines lines = FileLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[StaticSound3]"), lines.end());
  EXPECT_EQ(s.state.StaticSoundCount, 3);
  for (const auto& entry : std::filesystem::directory_iterator(p.FolderNative()))
    EXPECT_EQ(entry.path().filename().string().find("vpm-tmp"), std::string::npos) << entry.path();
}

TEST_F(StaticSoundDelete, AFileThatCannotBeListedIsNotWrittenBack) {
  Start(FileWithSounds(2).c_str());
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  s.messages.Answer(MsgAnswer::OK);
  auto previous = platform::SetFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::SetAttr ? 70 : 0; });
  E().Click(ctl::StaticSoundOptions::btnDeleteStaticSound);
  platform::SetFaultHook(previous);
  // Each of the three listings reports its failure; the file keeps every line it had (the moved
  // keys are written, the emptied header stays).
  const std::string failed = "Unexpected error in ReadSoundINIfile: Permission denied ( 70)";
  EXPECT_EQ(s.Texts(), (Lines{"Are you sure you want to delete this entry?", failed, failed, failed}));
  EXPECT_EQ(GetINIString("Sounds", "NumStaticSounds", p.Win("_Sound.ini")), "1");
  const Lines lines = FileLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[StaticSound2]"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[Model2]"), lines.end());
  EXPECT_GT(lines.size(), 10u);
}

TEST_F(StaticSoundEditor, AFailedSaveKeepsTheEditorOpenAndTheCount) {
  Start(FileWithSounds(1).c_str());
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  s.host.Show(forms::kStaticSoundOptions);
  Fill("Wind01");
  auto previous = platform::SetFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Write && path.find("_Sound.ini") != std::string::npos ? 61 : 0;
  });
  E().Click(ctl::StaticSoundOptions::btnSave);
  platform::SetFaultHook(previous);
  const Lines texts = s.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Unexpected error in SaveStaticSound: Path/File access error ( 75)");
  EXPECT_EQ(s.state.StaticSoundCount, 1);
  EXPECT_TRUE(E().Visible(forms::kStaticSoundOptions));
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile), "Wind01");
  EXPECT_EQ(p.Read("_Sound.ini"), FileWithSounds(1));
  // Saving again once the disk has room adds the sound once.
  E().Click(ctl::StaticSoundOptions::btnSave);
  EXPECT_EQ(GetINIString("Sounds", "NumStaticSounds", p.Win("_Sound.ini")), "2");
  EXPECT_EQ(GetINIString("StaticSound2", "SoundResourceFile", p.Win("_Sound.ini")), "Wind01");
}

TEST_F(StaticSoundEditor, FlagBoxesTakeTheirDefaultWhenLeftWithOtherText) {
  struct Case {
    const char* box;
    const char* typed;
    const char* left;
  };
  const Case cases[] = {
      {ctl::StaticSoundOptions::comboSoundLooping, "x", "T"},  {ctl::StaticSoundOptions::comboSoundLooping, "", "T"},
      {ctl::StaticSoundOptions::comboSoundLooping, "f", "f"},  {ctl::StaticSoundOptions::comboSoundLooping, "F", "F"},
      {ctl::StaticSoundOptions::comboSoundLooping, "TT", "T"}, {ctl::StaticSoundOptions::comboSoundForce2D, "x", "F"},
      {ctl::StaticSoundOptions::comboSoundForce2D, "t", "t"},  {ctl::StaticSoundOptions::comboSoundForce2D, "T", "T"},
      {ctl::StaticSoundOptions::comboSoundForce2D, "yes", "F"}};
  Start(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    E().SetText(c.box, c.typed);
    E().onLostFocus(c.box);
    EXPECT_EQ(E().Text(c.box), c.left);
  }
}

TEST_F(StaticSoundEditor, MaskedBoxesShowTheirNumberWhenLeft) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"12", "0012.0"}, {"", "0000.0"}, {"-4.5", "-0004.5"}, {"9999.9", "9999.9"}, {"1.", "0001.0"}};
  Start(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    E().SetText(ctl::StaticSoundOptions::mskSoundMinDistance, c.typed);
    E().onLostFocus(ctl::StaticSoundOptions::mskSoundMinDistance);
    EXPECT_EQ(E().Text(ctl::StaticSoundOptions::mskSoundMinDistance), c.shown);
  }
}

TEST_F(StaticSoundEditor, BrowseTakesTheWavFilesBaseName) {
  Start(nullptr);
  dir.Write("Dune/MyLoop.Wav", "RIFF");
  dir.Write("Dune/wind01.wav", "RIFF");
  // The program's open-file dialog: the user picks a file of its list and presses Open.
  std::string pick;
  s.host.onShow[forms::kOpenFile] = [&](ValueFormView& d) {
    for (int i = 0; i < d.ListCount(ctl::OpenFile::FileList); ++i)
      if (d.ListItem(ctl::OpenFile::FileList, i) == pick) d.SetListIndex(ctl::OpenFile::FileList, i);
    d.Click(ctl::OpenFile::btnOpen);
  };
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  pick = "MyLoop.Wav";
  E().Click(ctl::StaticSoundOptions::btnBrowseEmitterWav);
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile), "MyLoop");
  EXPECT_EQ(s.host.Form(forms::kOpenFile).Caption(forms::kOpenFile), "Open WAV File");

  pick = "wind01.wav";  // an internal name in another letter case
  E().Click(ctl::StaticSoundOptions::btnBrowseEmitterWav);
  ASSERT_EQ(s.Texts(), Lines{"Invalid File Name!!  There is already an internal Wav file with the same name.  "
                             "Please rename your Wav file."});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(s.messages.messages[0].title, s.state.MsgTitle);
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile), "MyLoop");

  pick = "";  // nothing chosen
  s.host.onShow[forms::kOpenFile] = [](ValueFormView& d) { d.Click(ctl::OpenFile::CancelButton); };
  s.host.Form(forms::kOpenFile).SetText(ctl::OpenFile::txtFileName, "");
  E().Click(ctl::StaticSoundOptions::btnBrowseEmitterWav);
  EXPECT_EQ(E().Text(ctl::StaticSoundOptions::comboSoundResourceFile), "MyLoop");
}

TEST_F(StaticSoundEditor, TheModelListShowsTheChosenModelsRoundedPosition) {
  p.Scn("Model2", "Position", "120.4,-4.5,310.6").Scn("Model3", "Position", "2.5,3.5,-0.5");
  Start(nullptr);
  ValueFormView& e = E();
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  e.SetCaption(ctl::StaticSoundOptions::lblPositionValue, "");
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"2: Tree.slt", "120, -4, 311"}, {"3: HAY.X", "2, 4, 0"}, {"2", "2, 4, 0"}, {"9: x", "2, 4, 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    e.SetText(ctl::StaticSoundOptions::comboViewModelPositions, c.text);
    EXPECT_EQ(e.Caption(ctl::StaticSoundOptions::lblPositionValue), c.shown);
  }
  // Leaving the box looks the position up as well.
  e.SetCaption(ctl::StaticSoundOptions::lblPositionValue, "");
  e.onLostFocus(ctl::StaticSoundOptions::comboViewModelPositions);
  EXPECT_EQ(e.Caption(ctl::StaticSoundOptions::lblPositionValue), "");  // "9: x" is no item
  e.SetText(ctl::StaticSoundOptions::comboViewModelPositions, "2: Tree.slt");
  e.SetCaption(ctl::StaticSoundOptions::lblPositionValue, "");
  e.onLostFocus(ctl::StaticSoundOptions::comboViewModelPositions);
  EXPECT_EQ(e.Caption(ctl::StaticSoundOptions::lblPositionValue), "120, -4, 311");
}

TEST_F(StaticSoundEditor, AddFillsTheModelListAndEditKeepsIt) {
  Start(FileWithSounds(1).c_str());
  E().AddItem(ctl::StaticSoundOptions::comboViewModelPositions, "stale");
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  EXPECT_EQ(E().ListCount(ctl::StaticSoundOptions::comboViewModelPositions), 1);  // edit does not refill the list
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  ASSERT_EQ(E().ListCount(ctl::StaticSoundOptions::comboViewModelPositions), 3);
  EXPECT_EQ(E().ListItem(ctl::StaticSoundOptions::comboViewModelPositions, 0), "1: Rock.slt");
  EXPECT_EQ(E().ListItem(ctl::StaticSoundOptions::comboViewModelPositions, 2), "3: Hay.x");
  E().Click(ctl::StaticSoundOptions::CancelButton);
  s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
  EXPECT_EQ(E().ListCount(ctl::StaticSoundOptions::comboViewModelPositions), 3);
}

TEST_F(StaticSoundEditor, TheMapButtonShowsTheMapOfTheEventType) {
  p.Event("NATIONAL").Scn("Environment", "TerrainWidth", "5").Scn("Environment", "TerrainWidthScale", "3");
  Start(nullptr);
  s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
  E().Click(ctl::StaticSoundOptions::btnViewCoordinateMap);
  EXPECT_EQ(s.host.shown.back(), forms::kView5X5CoordinateMap);
  EXPECT_EQ(s.host.Form(forms::kView5X5CoordinateMap).Caption(ctl::View5X5CoordinateMap::lbl55), "(3840,3840)");
}

}  // namespace
