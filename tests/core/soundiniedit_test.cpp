// SPDX-License-Identifier: GPL-3.0-or-later
// An edit of the Sound INI file made on a hidden copy and put in place with one rename: the file
// it leaves holds exactly the bytes the same writes made directly into the file hold, through the
// profile functions and through the IniStore alike, and nothing reaches the file before Commit.
#include "sounds/SoundIniEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "runtime/RuntimeError.h"
#include "runtime/Services.h"
#include "sounds/SoundIniWrite.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::TempDir;

namespace {

std::string SoundFile(size_t padding) {
  std::string text = "[Sounds]\r\nNumStaticSounds=2\r\n";
  for (int i = 1; i <= 2; ++i)
    text += "\r\n[StaticSound" + std::to_string(i) + "]\r\nSoundType=Emitter\r\nPosition=" + std::to_string(i) +
            ".0,-4.5,310.0\r\nSoundResourceFile=sound" + std::to_string(i) + "\r\nSoundLooping=T\r\n";
  text += "\r\n[Model2]\r\nSoundResourceFile=CrowdLoop\r\nSoundMaxDistance=150.0\r\n";
  // Padding as further model sections makes a file the IniStore serves.
  for (int m = 10; text.size() < padding; ++m)
    text += "\r\n[Model" + std::to_string(m) + "]\r\nSoundResourceFile=pad" + std::string(40, 'x') + "\r\n";
  return text;
}

// The writes of a delete and a save: keys moved, changed, added, deleted, a new section.
void Edit(const std::string& file) {
  PutSoundINIString("StaticSound1", "SoundResourceFile", "sound2", file);
  PutSoundINIString("StaticSound1", "Position", "2.0,-4.5,310.0", file);
  RemoveSoundINIKey("StaticSound2", "SoundType", file);
  RemoveSoundINIKey("StaticSound2", "SoundResourceFile", file);
  PutSoundINIString("Sounds", "NumStaticSounds", "1", file);
  PutSoundINIString("StaticSound1", "SoundForce2D", "F", file);
  PutSoundINIString("Model3", "SoundResourceFile", "engine9", file);
  PutSoundINIString("Model3", "SoundMaxDistance", "300.0", file);
  FlushProfileCache(file);
}

struct EngineCase {
  const char* name;
  IniEngine engine;
  size_t size;
};

}  // namespace

TEST(SoundIniEdit, LeavesTheBytesOfTheSameWritesMadeDirectly) {
  const EngineCase cases[] = {{"profile functions, small file", IniEngine::Auto, 0},
                              {"IniStore, file of 65535 bytes and more", IniEngine::Auto, 70000},
                              {"IniStore chosen for a small file", IniEngine::Store, 0},
                              {"profile functions chosen for a large file", IniEngine::Profile, 70000}};
  for (const EngineCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedServices services;
    services->iniEngine = c.engine;
    TempDir direct, edited;
    const std::string before = SoundFile(c.size);
    direct.Write("Dune_Sound.ini", before);
    edited.Write("Dune_Sound.ini", before);
    Edit(direct.Win("Dune_Sound.ini"));
    FlushIniWrites();
    {
      SoundIniEdit edit(edited.Win("Dune_Sound.ini"));
      Edit(edit.Path());
      FlushIniWrites();
      EXPECT_EQ(edited.Read("Dune_Sound.ini"), before) << "nothing reaches the file before Commit";
      edit.Commit();
    }
    const std::string after = direct.Read("Dune_Sound.ini");
    EXPECT_NE(after, before);
    EXPECT_EQ(edited.Read("Dune_Sound.ini"), after);
    // Only the file (and, where the IniStore rewrote it, its backup of the old version) is left.
    for (const auto& entry : std::filesystem::directory_iterator(edited.Native())) {
      const std::string name = entry.path().filename().string();
      if (name == "Dune_Sound.ini") continue;
      EXPECT_EQ(name, "Dune_Sound.BVD");
      EXPECT_EQ(edited.Read(name), before);
    }
    EXPECT_EQ(edited.Exists("Dune_Sound.BVD"), direct.Exists("Dune_Sound.BVD"));
  }
}

TEST(SoundIniEdit, WithoutCommitTheFileStaysAndTheCopyGoes) {
  for (size_t size : {size_t{0}, size_t{70000}}) {
    SCOPED_TRACE(size);
    TempDir dir;
    const std::string before = SoundFile(size);
    dir.Write("Dune_Sound.ini", before);
    {
      SoundIniEdit edit(dir.Win("Dune_Sound.ini"));
      Edit(edit.Path());
    }
    FlushIniWrites();
    EXPECT_EQ(dir.Read("Dune_Sound.ini"), before);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Native()))
      EXPECT_EQ(entry.path().filename().string(), "Dune_Sound.ini");
  }
}

// Writes that change nothing leave the file itself in place (same inode and time), as the same
// writes made to the file directly would; a write that changes a value replaces it.
TEST(SoundIniEdit, WritesThatChangeNothingLeaveTheFileInPlace) {
  for (size_t size : {size_t{0}, size_t{70000}}) {
    for (bool change : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (change ? " with a change" : " without a change"));
      TempDir dir;
      const std::string before = SoundFile(size);
      dir.Write("Dune_Sound.ini", before);
      const std::string identity = platform::FileIdentity(dir.Win("Dune_Sound.ini"));
      {
        SoundIniEdit edit(dir.Win("Dune_Sound.ini"));
        PutSoundINIString("Sounds", "NumStaticSounds", change ? "3" : "2", edit.Path());
        PutSoundINIString("Model2", "SoundResourceFile", "CrowdLoop", edit.Path());
        edit.Commit();
      }
      FlushIniWrites();
      EXPECT_EQ(platform::FileIdentity(dir.Win("Dune_Sound.ini")) == identity, !change);
      std::string expected = before;
      if (change) expected.replace(expected.find("NumStaticSounds=2"), 17, "NumStaticSounds=3");
      EXPECT_EQ(dir.Read("Dune_Sound.ini"), expected);
      for (const auto& entry : std::filesystem::directory_iterator(dir.Native())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "Dune_Sound.ini" || (change && name == "Dune_Sound.BVD")) << name;
      }
    }
  }
}

TEST(SoundIniEdit, AMissingFileIsCreatedByTheCommit) {
  TempDir direct, edited;
  Edit(direct.Win("Dune_Sound.ini"));
  {
    SoundIniEdit edit(edited.Win("Dune_Sound.ini"));
    Edit(edit.Path());
    EXPECT_FALSE(edited.Exists("Dune_Sound.ini"));
    edit.Commit();
  }
  EXPECT_EQ(edited.Read("Dune_Sound.ini"), direct.Read("Dune_Sound.ini"));
}

TEST(SoundIniEdit, AReadOnlyFileRefusesTheWritesAsItselfWould) {
  TempDir dir;
  const std::string before = SoundFile(0);
  dir.Write("Dune_Sound.ini", before);
  platform::SetAttr(dir.Win("Dune_Sound.ini"), platform::kAttrReadOnly | platform::kAttrArchive);
  int number = 0;
  try {
    SoundIniEdit edit(dir.Win("Dune_Sound.ini"));
    Edit(edit.Path());
    edit.Commit();
  } catch (const RuntimeError& e) {
    number = e.number();
  }
  EXPECT_EQ(number, kErrPermissionDenied);
  EXPECT_EQ(dir.Read("Dune_Sound.ini"), before);
  EXPECT_NE(platform::GetAttr(dir.Win("Dune_Sound.ini")) & platform::kAttrReadOnly, 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Native()))
    EXPECT_EQ(entry.path().filename().string(), "Dune_Sound.ini");
}
