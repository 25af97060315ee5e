// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "controls/Main.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "project/FileStamp.h"
#include "project/ProjectValidation.h"
#include "runtime/Messages.h"
#include "shell/ValueHost.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Every file of a folder with its bytes and modification time, to prove nothing was written.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const std::string& folder) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out[e.path().filename().string()] = {bytes, fs::last_write_time(e.path())};
  }
  return out;
}

TEST(ProjectOpen, OpensAValidProjectAndUnlocksItsControls) {
  TempDir dir;
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  ProjectSession s;
  ASSERT_TRUE(s.Open(prj)) << ::testing::PrintToString(s.Texts());
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  ValueFormView& m = s.Main();
  EXPECT_EQ(m.Text(ctl::Main::txtProjectFilePath), prj);
  EXPECT_EQ(s.state.ProjectFolder, p.FolderWin());
  EXPECT_EQ(s.state.ProjectName, "Dune");
  EXPECT_EQ(m.Caption(ctl::Main::lblEventType), "National");
  EXPECT_EQ(m.Caption(ctl::Main::lblSLTcount), "2");
  EXPECT_EQ(m.Caption(ctl::Main::lblNumberOfStaticModels), "3");
  EXPECT_EQ(m.Caption(ctl::Main::lblTotalFileSets), "4");
  EXPECT_EQ(m.Caption(ctl::Main::lblSceneName), "Dune Track");
  EXPECT_EQ(m.Caption(ctl::Main::lblBackUpTotal), "0");
  EXPECT_EQ(m.Text(ctl::Main::mskHeading), "90");
  EXPECT_EQ(m.Text(ctl::Main::mskPitch), "45");
  EXPECT_EQ(m.Text(ctl::Main::mskColorRGB_Red), "180");
  EXPECT_EQ(m.Value(ctl::Main::sldColorRGB_Green), 190);
  EXPECT_EQ(m.Value(ctl::Main::vscrlColorRGB_Blue), 200);
  EXPECT_EQ(m.BackColor(ctl::Main::lblShowColor), RGB(180, 190, 200));
  EXPECT_EQ(m.BackColor(ctl::Main::lblShowAmbientColor), RGB(96, 96, 96));
  EXPECT_EQ(m.BackColor(ctl::Main::lblShowSunColor), RGB(255, 240, 200));
  EXPECT_EQ(m.Text(ctl::Main::comboCubeFile), "Terra01.cub");
  EXPECT_EQ(m.Value(ctl::Main::chkEnableCrowdSounds), 1);
  EXPECT_TRUE(m.Enabled(ctl::Main::chkProcessTextures));
  EXPECT_EQ(m.Value(ctl::Main::chkProcessTextures), 1);
  EXPECT_FALSE(m.Enabled(ctl::Main::chkHiDefTrack));
  EXPECT_FALSE(m.Busy());
}

TEST(ProjectOpen, OpeningWritesNoProjectFile) {
  TempDir dir;
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  const auto before = Snapshot(p.FolderNative());
  ProjectSession s;
  ASSERT_TRUE(s.Open(prj));
  EXPECT_EQ(Snapshot(p.FolderNative()), before);
}

TEST(ProjectOpen, AsksForAPRJFileInTheDefaultFolder) {
  ProjectSession s;
  s.state.DefaultDir = "C:\\Tracks";
  EXPECT_FALSE(s.Open(""));
  ASSERT_EQ(s.host.fileRequests.size(), 1u);
  const FileDialogRequest& r = s.host.fileRequests[0];
  EXPECT_EQ(r.title, "Open Velloran Project File (PRJ)");
  EXPECT_EQ(r.initialFolder, "C:\\Tracks");
  EXPECT_EQ(r.filter, "PRJ File (*.prj)|*.prj");
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.fileName, "");
  EXPECT_EQ(s.state.DefaultDir, "C:\\Tracks");
}

TEST(ProjectOpen, CancellingLeavesAnOpenProjectAsItWas) {
  TempDir dir;
  ProjectFixture p(dir);
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  s.Main().SetValue(ctl::Main::chkModifyFogColor, 1);
  s.Main().SetText(ctl::Main::mskColorRGB_Red, "3");
  EXPECT_TRUE(s.Open("")) << "still open";
  EXPECT_EQ(s.Main().Text(ctl::Main::mskColorRGB_Red), "3");
  EXPECT_EQ(s.state.ProjectName, "Dune");
  EXPECT_EQ(s.Main().Value(ctl::Main::chkModifyFogColor), 1);
}

TEST(ProjectOpen, NumberedCopiesInUserModelsEndTheProgram) {
  TempDir dir;
  dir.Write("Editor/UserModels/Bike_TD_1.slt", "x");
  ProjectFixture p(dir);
  ProjectSession s(dir.Win("Editor\\UserModels"));
  EXPECT_FALSE(s.Open(p.Write()));
  EXPECT_EQ(s.Texts(),
            std::vector<std::string>{"Error - There were  1 '*_TD_*.slt' files found in your UserModels folder."});
  EXPECT_TRUE(s.host.ShuttingDown());
  EXPECT_TRUE(s.host.fileRequests.empty()) << "the file dialog never came";
  EXPECT_EQ(s.Main().ListCount(ctl::Main::fList), 1);
}

TEST(ProjectOpen, ARefusedProjectAfterAnOpenOneLeavesNothingBehind) {
  TempDir dir;
  ProjectFixture good(dir, "Good");
  ProjectFixture bad(dir, "Bad");
  bad.ScnRemove("SceneInfo", "EventType");
  ProjectSession s;
  ASSERT_TRUE(s.Open(good.Write()));
  EXPECT_FALSE(s.Open(bad.Write()));
  ValueFormView& m = s.Main();
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Cannot determine project EventType"});
  EXPECT_EQ(m.Text(ctl::Main::txtProjectFilePath), "");
  EXPECT_EQ(m.Caption(ctl::Main::lblSceneName), "");
  EXPECT_EQ(m.Caption(ctl::Main::lblSLTcount), "");
  EXPECT_EQ(m.Text(ctl::Main::mskColorRGB_Red), "");
  EXPECT_EQ(m.BackColor(ctl::Main::lblShowColor), RGB(128, 128, 128));
  for (const char* n :
       {ctl::Main::btnProcess, ctl::Main::btnSoundOptions, ctl::Main::btnBackUpProject, ctl::Main::chkModifyFogColor,
        ctl::Main::frameSCNFileOptions, ctl::Main::chkPRJfileReadOnly, ctl::Main::lblBackUpTotal})
    EXPECT_FALSE(m.Enabled(n)) << n;
  EXPECT_EQ(s.state.ProjectName, "");
  EXPECT_EQ(s.state.EventType, 0);
  EXPECT_FALSE(m.Busy());
}

TEST(ProjectOpen, EnablesEveryProjectControl) {
  TempDir dir;
  ProjectFixture p(dir);
  p.Event("QUARRY");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  for (const char* n : {ctl::Main::txtProjectFilePath,
                        ctl::Main::frameSourceProjectInfo,
                        ctl::Main::frameSCNFileOptions,
                        ctl::Main::lblDispEventType,
                        ctl::Main::lblEventType,
                        ctl::Main::lblNumOfSLTFiles,
                        ctl::Main::lblSLTcount,
                        ctl::Main::chkViewChanges,
                        ctl::Main::chkModifyFogColor,
                        ctl::Main::chkModifySunColor,
                        ctl::Main::chkModifyAmbientColor,
                        ctl::Main::chkModifySunLocation,
                        ctl::Main::chkEnableCrowdSounds,
                        ctl::Main::chkProcessTextures,
                        ctl::Main::btnProcess,
                        ctl::Main::frameProjectFileOptions,
                        ctl::Main::lblFileAttributes,
                        ctl::Main::btnBackUpProject,
                        ctl::Main::btnRestoreBackUp,
                        ctl::Main::btnSoundOptions,
                        ctl::Main::chkHiDefTrack,
                        ctl::Main::chkAddStartGate,
                        ctl::Main::chkAdd30secMan,
                        ctl::Main::btnViewPRJdata,
                        ctl::Main::chkUpdatePRJfile,
                        ctl::Main::lblDispTotalFileSets,
                        ctl::Main::lblTotalFileSets,
                        ctl::Main::lblDispNumberOfStaticModels,
                        ctl::Main::lblNumberOfStaticModels,
                        ctl::Main::lblDispSceneName,
                        ctl::Main::lblSceneName,
                        ctl::Main::lblDispCubeFile,
                        ctl::Main::chkAddCubeFile,
                        ctl::Main::lblNumberOfBackUps,
                        ctl::Main::lblBackUpTotal})
    EXPECT_TRUE(s.Main().Enabled(n)) << n;
  // Still locked until their switches are ticked.
  for (const char* n : {ctl::Main::mskColorRGB_Red, ctl::Main::mskAmbientColor, ctl::Main::mskHeading,
                        ctl::Main::txtCubeFile, ctl::Main::btnBrowseCubeFile})
    EXPECT_FALSE(s.Main().Enabled(n)) << n;
}

TEST(ProjectOpen, AChosenFileWhoseFolderVanishedIsReportedNotFatal) {
  TempDir dir;
  ProjectSession s;
  EXPECT_FALSE(s.Open(dir.Win("Gone\\Dune.prj")));
  EXPECT_EQ(s.Texts(),
            std::vector<std::string>{"Unexpected error in btnBrowseProjectFile_Click: Path not found ( 76)"});
  EXPECT_FALSE(s.Main().Busy());
}

TEST(ProjectOpen, TheChangeLogBoxFollowsTheLogSetting) {
  TempDir dir;
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  ProjectSession s;
  s.state.GenerateLogFile = false;
  ASSERT_TRUE(s.Open(prj));
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::chkViewChanges));
}

TEST(ProjectOpen, AProjectFolderThatCannotBeWrittenStillOpens) {
  TempDir dir;
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  const std::string folder = p.FolderWin();
  auto previous = platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
    return op != platform::FileOp::Read && path.rfind(folder, 0) == 0 ? 70 : 0;
  });
  ProjectSession s;
  const bool opened = s.Open(prj);
  platform::SetFaultHook(previous);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
}

}  // namespace

namespace {

// Folder names the game's code page cannot hold cannot reach the game or the editor: such a
// project is refused before anything is written, naming the path and the characters. Letters of
// the code page beyond ASCII (é, ü, ß) open as any other and give files of the right names.
TEST(ProjectOpen, NamesOutsideTheCodePageAreRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  ProjectFixture p(dir, "Dune", "Plain");
  p.StaticSound(1, "crowd1");  // opening would write the Sound INI file
  p.Write();
  const fs::path folder = fs::path(dir.Native("")) / "D\xC3\xBCne \xC3\x9F \xE6\x97\xA5\xE6\x9C\xAC";  // Düne ß 日本
  fs::rename(p.FolderNative(), folder);
  const auto prj = platform::ToWindows((folder / "Dune.prj").string());
  ASSERT_TRUE(prj);
  const auto before = Snapshot(folder.string());
  ProjectSession s;
  EXPECT_FALSE(s.Open(*prj));
  ASSERT_EQ(s.messages.messages.size(), 1u);
  EXPECT_EQ(s.Texts()[0], std::string(kNamesOutsideCodePage) + " (U+65E5, U+672C):\n\n" + dir.Win("D\xFCne \xDF ??") +
                              "\\Dune.prj\n\n" + kNamesOutsideCodePageHelp);
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(Snapshot(folder.string()), before);
  EXPECT_EQ(s.Main().Text(ctl::Main::txtProjectFilePath), "");

  // The same project under names of the code page opens and names its files as they are.
  ProjectFixture q(dir, "D\xFCne", "D\xFCne \xDF \xE9");
  q.StaticSound(1, "crowd1");
  ProjectSession t;
  ASSERT_TRUE(t.Open(q.Write())) << ::testing::PrintToString(t.Texts());
  EXPECT_TRUE(fs::exists(fs::path(dir.Native("")) / "D\xC3\xBCne \xC3\x9F \xC3\xA9" / "D\xC3\xBCne_Sound.ini"));
}

}  // namespace
