#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/FakeHost.h"
#include "platform/FileSystem.h"
#include "project/FileStamp.h"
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
  FakeFormView& m = s.Main();
  EXPECT_EQ(m.Text("txtProjectFilePath"), prj);
  EXPECT_EQ(s.state.ProjectFolder, p.FolderWin());
  EXPECT_EQ(s.state.ProjectName, "Dune");
  EXPECT_EQ(m.Caption("lblEventType"), "National");
  EXPECT_EQ(m.Caption("lblSLTcount"), "2");
  EXPECT_EQ(m.Caption("lblNumberOfStaticModels"), "3");
  EXPECT_EQ(m.Caption("lblTotalFileSets"), "4");
  EXPECT_EQ(m.Caption("lblSceneName"), "Dune Track");
  EXPECT_EQ(m.Caption("lblBackUpTotal"), "0");
  EXPECT_EQ(m.Text("mskHeading"), "90");
  EXPECT_EQ(m.Text("mskPitch"), "45");
  EXPECT_EQ(m.Text("mskColorRGB_Red"), "180");
  EXPECT_EQ(m.Value("sldColorRGB_Green"), 190);
  EXPECT_EQ(m.Value("vscrlColorRGB_Blue"), 200);
  EXPECT_EQ(m.BackColor("lblShowColor"), RGB(180, 190, 200));
  EXPECT_EQ(m.BackColor("lblShowAmbientColor"), RGB(96, 96, 96));
  EXPECT_EQ(m.BackColor("lblShowSunColor"), RGB(255, 240, 200));
  EXPECT_EQ(m.Text("comboCubeFile"), "Terra01.cub");
  EXPECT_EQ(m.Value("chkEnableCrowdSounds"), 1);
  EXPECT_TRUE(m.Enabled("chkProcessTextures"));
  EXPECT_EQ(m.Value("chkProcessTextures"), 1);
  EXPECT_FALSE(m.Enabled("chkHiDefTrack"));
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

}  // namespace
