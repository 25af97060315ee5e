// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/SoundAutoGenerate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "controls/Main.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;

namespace {

const std::string kNoSoundFile =
    "No Sound INI file found.  Attempting to Auto-generate Sound INI file to match your project settings.";

// The non-blank lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

std::vector<std::string> StaticSoundLines(int i, const std::string& resource) {
  const std::string n = std::to_string(i);
  return {"[StaticSound" + n + "]",
          "SoundType=Emitter",
          "Position=" + std::to_string(1700 + i) + ".0,200.0," + std::to_string(800 + i) + ".0",
          "SoundResourceFile=" + resource,
          "SoundMaxDistance=200.0",
          "SoundMinDistance=20.0",
          "SoundLooping=T",
          "SoundForce2D=F"};
}

TEST(CheckForSound, AProjectWithoutSoundsGetsNoFileAndNoMessage) {
  for (const char* count : {"0", "-2", "abc", ""}) {
    SCOPED_TRACE(count);
    TempDir dir;
    ProjectFixture p(dir);
    p.Scn("Sounds", "NumStaticSounds", count);
    ProjectSession s;
    ASSERT_TRUE(s.Open(p.Write()));
    EXPECT_TRUE(s.Texts().empty());
    EXPECT_FALSE(dir.Exists("Dune/Dune_Sound.ini"));
  }
}

TEST(CheckForSound, GeneratesTheFileFromTheScenesSounds) {
  TempDir dir;
  ProjectFixture p(dir);
  p.StaticSound(1, "crowd1").StaticSound(2, "horn").ModelSound(2, "engine1");
  p.ScnRemove("StaticSound2", "SoundLooping");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  ASSERT_EQ(s.Texts(), std::vector<std::string>{kNoSoundFile});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(s.messages.messages[0].title, s.state.MsgTitle);

  std::vector<std::string> expected = {"[Sounds]", "NumStaticSounds=2"};
  for (const auto& l : StaticSoundLines(1, "crowd1")) expected.push_back(l);
  std::vector<std::string> second = StaticSoundLines(2, "horn");
  second[6] = "SoundLooping=";  // missing in the scene: written empty
  for (const auto& l : second) expected.push_back(l);
  for (const char* l : {"[Model2]", "SoundResourceFile=engine1", "SoundMaxDistance=150.0", "SoundMinDistance=10.0",
                        "SoundLooping=T", "SoundForce2D=F"})
    expected.push_back(l);
  EXPECT_EQ(Lines(p.Read("_Sound.ini")), expected);
}

// A count past the scene's sections: the generated file counts the same and has every counted
// section, those the scene lacks with their keys empty.
TEST(CheckForSound, TheGeneratedFileHasEverySectionItsCountNames) {
  TempDir dir;
  ProjectFixture p(dir);
  p.StaticSound(1, "crowd1").StaticSound(2, "horn").Scn("Sounds", "NumStaticSounds", "4");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_EQ(s.Texts(), std::vector<std::string>{kNoSoundFile}) << "an ordinary count is no cut";
  std::vector<std::string> expected = {"[Sounds]", "NumStaticSounds=4"};
  for (int i = 1; i <= 2; ++i)
    for (const auto& l : StaticSoundLines(i, i == 1 ? "crowd1" : "horn")) expected.push_back(l);
  for (const char* n : {"3", "4"}) {
    expected.push_back(std::string("[StaticSound") + n + "]");
    for (const char* key : {"SoundType", "Position", "SoundResourceFile", "SoundMaxDistance", "SoundMinDistance",
                            "SoundLooping", "SoundForce2D"})
      expected.push_back(std::string(key) + "=");
  }
  EXPECT_EQ(Lines(p.Read("_Sound.ini")), expected);
}

TEST(CheckForSound, AModelSoundAloneIsEnoughToGenerate) {
  TempDir dir;
  ProjectFixture p(dir);
  p.Scn("Sounds", "NumStaticSounds", "-2").ModelSound(3, "birds");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_EQ(s.Texts(), std::vector<std::string>{kNoSoundFile});
  EXPECT_EQ(Lines(p.Read("_Sound.ini")),
            (std::vector<std::string>{"[Model3]", "SoundResourceFile=birds", "SoundMaxDistance=150.0",
                                      "SoundMinDistance=10.0", "SoundLooping=T", "SoundForce2D=F"}));
}

TEST(CheckForSound, AnExistingFileTakesTheScenesValues) {
  TempDir dir;
  ProjectFixture p(dir);
  p.StaticSound(1).StaticSound(2).StaticSound(3).ModelSound(1, "engine2");
  p.Scn("StaticSound1", "SoundLooping", "t");              // differs only in case: overwrites
  p.ScnRemove("StaticSound2", "SoundMaxDistance");         // empty in the scene: never erases
  p.Scn("StaticSound3", "SoundResourceFile", "newcrowd");  // differs: overwrites
  p.Sound("Sounds", "NumStaticSounds", "5");
  for (int i = 1; i <= 5; ++i) {
    const std::string sec = "StaticSound" + std::to_string(i);
    p.Sound(sec, "SoundType", "Emitter")
        .Sound(sec, "SoundResourceFile", "old" + std::to_string(i))
        .Sound(sec, "SoundMaxDistance", "99.0")
        .Sound(sec, "SoundLooping", "T");
  }
  p.Sound("Model1", "SoundResourceFile", "engine1").Sound("Model1", "Extra", "kept");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  EXPECT_TRUE(s.Texts().empty()) << "no message when the file exists";
  const std::string sound = p.Win("_Sound.ini");
  auto get = [&](const char* sec, const char* key) { return GetINIString(sec, key, sound); };
  EXPECT_EQ(get("Sounds", "NumStaticSounds"), "3");
  EXPECT_EQ(get("StaticSound1", "SoundLooping"), "t");
  EXPECT_EQ(get("StaticSound1", "SoundResourceFile"), "crowd1");
  EXPECT_EQ(get("StaticSound2", "SoundMaxDistance"), "99.0");
  EXPECT_EQ(get("StaticSound2", "Position"), "1702.0,200.0,802.0") << "a key the file lacked is added";
  EXPECT_EQ(get("StaticSound3", "SoundResourceFile"), "newcrowd");
  EXPECT_EQ(get("StaticSound4", "SoundResourceFile"), "old4") << "no longer counted, but kept";
  EXPECT_EQ(get("StaticSound5", "SoundResourceFile"), "old5");
  EXPECT_EQ(get("Model1", "SoundResourceFile"), "engine2");
  EXPECT_EQ(get("Model1", "SoundMaxDistance"), "150.0");
  EXPECT_EQ(get("Model1", "Extra"), "kept");
}

TEST(CheckForSound, AReadOnlySoundFileIsReportedAndTheProjectStillOpens) {
  TempDir dir;
  ProjectFixture p(dir);
  p.StaticSound(1, "crowd1").Sound("Sounds", "NumStaticSounds", "1").Sound("StaticSound1", "SoundResourceFile", "old");
  const std::string prj = p.Write();
  platform::SetAttr(p.Win("_Sound.ini"), 33);
  const std::string before = p.Read("_Sound.ini");
  ProjectSession s;
  ASSERT_TRUE(s.Open(prj));
  EXPECT_EQ(s.Texts(),
            std::vector<std::string>{"Unexpected error in AutoUpdateSoundINIfile \n\n 70 - Permission denied"});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::None);
  EXPECT_FALSE(s.messages.messages[0].title.has_value());
  EXPECT_EQ(p.Read("_Sound.ini"), before);
  EXPECT_EQ(s.Main().Caption(ctl::Main::lblBackUpTotal), "0") << "opening went on";

  // Nothing to change: a read-only file is left alone without a message.
  ProjectFixture same(dir, "Same");
  same.StaticSound(1, "crowd1");
  for (const char* key : kStaticSoundKeys) same.Sound("StaticSound1", key, same.ScnDoc().Get("StaticSound1", key));
  same.Sound("Sounds", "NumStaticSounds", "1");
  const std::string prj2 = same.Write();
  platform::SetAttr(same.Win("_Sound.ini"), 33);
  ProjectSession s2;
  ASSERT_TRUE(s2.Open(prj2));
  EXPECT_TRUE(s2.Texts().empty()) << ::testing::PrintToString(s2.Texts());
}

TEST(CheckForSound, AProjectFolderThatCannotBeWrittenIsReported) {
  TempDir dir;
  ProjectFixture p(dir);
  p.StaticSound(1);
  const std::string prj = p.Write();
  const std::string folder = p.FolderWin();
  auto previous = platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
    return op != platform::FileOp::Read && path.rfind(folder, 0) == 0 ? 70 : 0;
  });
  ProjectSession s;
  const bool opened = s.Open(prj);
  platform::SetFaultHook(previous);
  ASSERT_TRUE(opened);
  EXPECT_EQ(s.Texts(), (std::vector<std::string>{
                           kNoSoundFile, "Unexpected error in AutoGenerateSoundINIfile \n\n 70 - Permission denied"}));
  EXPECT_FALSE(dir.Exists("Dune/Dune_Sound.ini"));
}

// The first generation is written whole or not at all: a write that fails midway (as a run killed
// there would stop) leaves no part of a Sound INI file, which the next opening would take for a
// finished one, and no temporary; the next opening generates the whole file.
// Every write the generation makes is tried as the failing one (a clean opening counts them).
TEST(CheckForSound, AGenerationStoppedMidwayLeavesNoPartialFile) {
  int generationWrites = 0;
  {
    TempDir dir;
    ProjectFixture p(dir);
    p.StaticSound(1, "crowd1").StaticSound(2, "horn").ModelSound(2, "engine1");
    const std::string prj = p.Write();
    const std::string folder = p.FolderWin();
    auto previous = platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
      if (op == platform::FileOp::Write && path.rfind(folder, 0) == 0) ++generationWrites;
      return 0;
    });
    ProjectSession s;
    const bool opened = s.Open(prj);
    platform::SetFaultHook(previous);
    ASSERT_TRUE(opened);
    ASSERT_EQ(s.Texts(), std::vector<std::string>{kNoSoundFile});
  }
  ASSERT_GE(generationWrites, 2);  // the temporary made, then its keys written
  for (int failAt = 1; failAt <= generationWrites; ++failAt) {
    SCOPED_TRACE(failAt);
    TempDir dir;
    ProjectFixture p(dir);
    p.StaticSound(1, "crowd1").StaticSound(2, "horn").ModelSound(2, "engine1");
    const std::string prj = p.Write();
    const std::string folder = p.FolderWin();
    int writes = 0;
    auto previous = platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
      return op == platform::FileOp::Write && path.rfind(folder, 0) == 0 && ++writes == failAt ? 61 : 0;
    });
    ProjectSession s;
    const bool opened = s.Open(prj);
    platform::SetFaultHook(previous);
    ASSERT_TRUE(opened);
    ASSERT_EQ(s.Texts().size(), 2u) << ::testing::PrintToString(s.Texts());
    EXPECT_EQ(s.Texts()[1].rfind("Unexpected error in AutoGenerateSoundINIfile \n\n ", 0), 0u) << s.Texts()[1];
    EXPECT_FALSE(dir.Exists("Dune/Dune_Sound.ini"));
    for (const auto& e : std::filesystem::directory_iterator(p.FolderNative()))
      EXPECT_EQ(e.path().filename().string().find("vpm-tmp"), std::string::npos) << e.path();

    ProjectSession again;
    ASSERT_TRUE(again.Open(prj));
    EXPECT_EQ(again.Texts(), std::vector<std::string>{kNoSoundFile});
    EXPECT_EQ(Lines(p.Read("_Sound.ini")).size(), 24u);
  }
}

// A Sound INI file made from 400 static sounds (past the IniStore's write switch) has the bytes
// the same keys written one by one give, and is written whole a few times, not once per key.
TEST(CheckForSound, AGenerationFromManySoundsWritesItsKeysInOneGo) {
  TempDir dir;
  ProjectFixture p(dir);
  for (int i = 1; i <= 400; ++i) p.StaticSound(i, "crowd" + std::to_string(i % 7));
  const std::string prj = p.Write();
  // Writes of files whose Windows path starts with `folder`.
  auto countWrites = [](int& count, const std::string& folder) {
    return platform::SetFaultHook([&count, folder](platform::FileOp op, const std::string& path) {
      if (op == platform::FileOp::Write && path.rfind(folder, 0) == 0) ++count;
      return 0;
    });
  };
  int generated = 0;
  auto previous = countWrites(generated, p.Win("_Sound.ini.vpm-tmp"));
  ProjectSession s;
  const bool opened = s.Open(prj);
  platform::SetFaultHook(previous);
  ASSERT_TRUE(opened);
  EXPECT_EQ(s.Texts(), std::vector<std::string>{kNoSoundFile});

  // The same keys in the same order, written one by one into a file of their own.
  TempDir other;
  const std::string keyByKey = other.Win("Dune_Sound.ini");
  const std::string scn = p.Win(".scn");
  int written = 0;
  previous = countWrites(written, other.Win());
  ASSERT_TRUE(WriteINIString("Sounds", "NumStaticSounds", GetINIString("Sounds", "NumStaticSounds", scn), keyByKey));
  for (int i = 1; i <= 400; ++i)
    for (const char* key : kStaticSoundKeys) {
      const std::string section = "StaticSound" + std::to_string(i);
      ASSERT_TRUE(WriteINIString(section, key, GetINIString(section, key, scn), keyByKey));
    }
  EXPECT_TRUE(FlushIniWrites());
  platform::SetFaultHook(previous);

  const std::string bytes = p.Read("_Sound.ini");
  ASSERT_GT(bytes.size(), 65535u);
  EXPECT_EQ(bytes, other.Read("Dune_Sound.ini"));
  // The generation's temporary: made, then its collected keys written out at the switch (the
  // rest goes through the IniStore's one rewrite).
  EXPECT_LE(generated, 2);
  EXPECT_GT(written, 100);
}

}  // namespace
