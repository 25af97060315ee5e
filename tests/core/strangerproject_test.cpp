// SPDX-License-Identifier: GPL-3.0-or-later
// A project unpacked from a stranger's archive: links that lead out of the project folder, and
// values that lead out of the folders they name files in. Opening, processing, restoring and the
// change log write nothing outside; each refusal names the file. A well-formed project is
// treated as ever (the processing scenarios compare its results byte for byte).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "backup/RestoreBackUp.h"
#include "controls/Main.h"
#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;
namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& native) {
  struct stat st {};
  stat(native.c_str(), &st);
  return st.st_mode & 0777;
}

// The refusal of a write through a link of the project folder that leads out of it.
std::string LinkRefusal(const TempDir& dir, const std::string& link, const std::string& target) {
  return "Permission denied: " + dir.Win(link) + " is a symbolic link to " + dir.Win(target) +
         ", outside the folder it lies in; nothing is written through it";
}

bool AnyMessageHolds(const ProgramSession& s, const std::string& part) {
  for (const std::string& text : s.Texts())
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// The project's files as links to a victim's file outside the project folder (writable: a
// read-only one would stop most writes anyway).
class LinkedOutTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("victim/bashrc", "alias ls=ls\n"); }
  void LinkOut(const std::string& suffix) {
    fs::remove(p.Native(suffix));
    fs::create_symlink("../victim/bashrc", p.Native(suffix));
  }
  void ExpectVictimUntouched() {
    EXPECT_EQ(dir.Read("victim/bashrc"), "alias ls=ls\n");
    EXPECT_EQ(ModeOf(dir.Native("victim/bashrc")), victimMode);
  }

  TempDir dir;
  ProjectFixture p{dir};
  mode_t victimMode = 0644;
};

TEST_F(LinkedOutTest, OpeningDoesNotGenerateTheSoundIniThroughALink) {
  ProgramSession s(dir, {"RunFileChecker=0"});
  p.StaticSound(1, "$(id >somewhere)");
  const std::string prj = p.Write();
  LinkOut("_Sound.ini");
  s.Open(prj);
  ExpectVictimUntouched();
  EXPECT_TRUE(fs::is_symlink(p.Native("_Sound.ini")));
  EXPECT_TRUE(AnyMessageHolds(s, LinkRefusal(dir, "Dune\\Dune_Sound.ini", "victim\\bashrc")))
      << ::testing::PrintToString(s.Texts());
}

TEST_F(LinkedOutTest, TheTextureCopyBackDoesNotWriteThroughALink) {
  ProgramSession s(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  for (const char* ext : {".pal", ".cmp", ".tex"}) dir.Write(std::string("Dune/Dune_ObjectTGA/Dune") + ext, "made");
  LinkOut(".tex");
  s.state.TexturesProcessed = true;
  s.Main().Click(ctl::Main::Command2);
  ExpectVictimUntouched();
  EXPECT_EQ(p.Read(".pal"), "made");
  EXPECT_EQ(s.Texts().back(), "Errors found: VPM Processing Incomplete.  Please check your log file.");
  EXPECT_TRUE(AnyMessageHolds(s, LinkRefusal(dir, "Dune\\Dune.tex", "victim\\bashrc")) ||
              p.Read("_Changes.txt").find(LinkRefusal(dir, "Dune\\Dune.tex", "victim\\bashrc")) != std::string::npos)
      << ::testing::PrintToString(s.Texts());
}

TEST_F(LinkedOutTest, RestoreDoesNotWriteThroughALink) {
  p.Write();
  dir.Write("Dune/Dune_Bak1/Dune.scn", "backed-up scene");
  LinkOut(".scn");
  AppState state;
  state.ProjectFolder = p.FolderWin();
  state.BackUpBaseName = p.FolderWin() + "\\Dune_Bak";
  MessageRecorder messages;
  ScopedMessenger scoped{&messages};
  EXPECT_FALSE(RestoreBackUp(state, 1));
  ExpectVictimUntouched();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_NE(messages.messages[0].text.find(LinkRefusal(dir, "Dune\\Dune.scn", "victim\\bashrc")), std::string::npos)
      << messages.messages[0].text;
}

TEST_F(LinkedOutTest, TheChangeLogChangesNoAttributeThroughALink) {
  ProgramSession s(dir, {"RunFileChecker=0"});
  ASSERT_TRUE(s.Open(p.Write()));
  LinkOut("_Changes.txt");
  victimMode = 0444;  // the log is made writable before it is written to
  chmod(dir.Native("victim/bashrc").c_str(), victimMode);
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  ExpectVictimUntouched();
  EXPECT_TRUE(fs::is_symlink(p.Native("_Changes.txt")));
}

// Values of the scene and of SLT files name files inside UserModels; "/" and ".." in them never
// make the program create, copy or read a file elsewhere.
TEST(StrangerValues, AnSltValueNeverLeadsOutOfUserModels) {
  TempDir dir;
  ProgramSession s(dir);
  dir.Write("elsewhere/evil.slt", "[Materials]\r\nNumberOfMaterials=0\r\n");
  ProjectFixture p(dir);
  p.Models(2, "../../../../../../../../../../../../.." + dir.Native("elsewhere/evil.slt") + ",Rock.slt");
  ASSERT_TRUE(s.Open(p.Write()));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  EXPECT_EQ(fs::directory_iterator(dir.Native("elsewhere"))->path().filename(), "evil.slt");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Native("elsewhere")), fs::directory_iterator()), 1);
  EXPECT_EQ(GetINIString("Model1", "SLT", p.Win(".scn")), "SLTFiles\\evil_TD_001.slt");
}

TEST(StrangerValues, ATextureMapOutsideUserModelsIsRefused) {
  TempDir dir;
  ProgramSession s(dir);
  s.InstallMakeCmp();
  dir.Write("victim/secret.tga", "not a texture of the editor's");
  for (const char* value : {"..\\..\\victim\\secret.tga", "Textures/../../../victim/secret.tga"}) {
    SCOPED_TRACE(value);
    dir.Write("Editor/UserModels/Rock.slt",
              std::string("[Materials]\r\nNumberOfMaterials=1\r\n[Material - 0]\r\nTextureMap=") + value + "\r\n");
    ProjectFixture p(dir);
    p.Models(1, "Rock.slt");
    ASSERT_TRUE(s.Open(p.Write()));
    s.messages.messages.clear();
    s.Process();
    s.RunTimers();
    EXPECT_FALSE(dir.Exists("Dune/Dune_ObjectTGA/secret.tga"));
    EXPECT_FALSE(dir.Exists("Dune/Dune.tex"));
    EXPECT_TRUE(AnyMessageHolds(s, std::string("TextureMap=") + value + " in [Material - 0] of " +
                                       dir.Win("Editor\\UserModels\\Rock.slt") + " leads outside " +
                                       dir.Win("Editor\\UserModels") + ".  Please verify your SLT files."))
        << ::testing::PrintToString(s.Texts());
  }
}

}  // namespace
