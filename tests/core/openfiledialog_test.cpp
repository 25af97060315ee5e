// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/OpenFileDialog.h"

#include <gtest/gtest.h>

#include "controls/Main.h"
#include "controls/OpenFile.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;

namespace {

class OpenFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"Terra99.cub", "alpha.CUB", "Zeta.cub", "notes.txt", "cub.cubx"})
      dir.Write(std::string("My.Tracks/") + f, "x");
  }
  ValueFormView& D() { return s.host.Form(forms::kOpenFile); }
  std::string Run(std::function<void(ValueFormView&)> user) {
    s.host.onShow[forms::kOpenFile] = std::move(user);
    return OpenFileDialog(s.host, dir.Win("My.Tracks"), "CUB");
  }
  TempDir dir;
  ProjectSession s;
};

TEST_F(OpenFileDialogTest, ShowsTheFolderAndTheMatchingFiles) {
  D().Declare(ctl::OpenFile::txtFileName).text = "left over";
  Run([&](ValueFormView& d) {
    EXPECT_EQ(d.Caption(forms::kOpenFile), "Open CUB File");
    EXPECT_EQ(d.Text(ctl::OpenFile::txtFolderName), "My") << "a folder name loses the text from its last dot on";
    EXPECT_EQ(d.Text(ctl::OpenFile::txtFileName), "");
    EXPECT_EQ(d.Text(ctl::OpenFile::comboFileType), "CUB File (*.cub)");
    ASSERT_EQ(d.ListCount(ctl::OpenFile::comboFileType), 1);
    ASSERT_EQ(d.ListCount(ctl::OpenFile::FileList), 3);
    EXPECT_EQ(d.ListItem(ctl::OpenFile::FileList, 0), "alpha.CUB");
    EXPECT_EQ(d.ListItem(ctl::OpenFile::FileList, 1), "Terra99.cub");
    EXPECT_EQ(d.ListItem(ctl::OpenFile::FileList, 2), "Zeta.cub");
  });
  EXPECT_EQ(s.host.shown, std::vector<std::string>{forms::kOpenFile});
}

TEST_F(OpenFileDialogTest, ClickingAndOpening) {
  EXPECT_EQ(Run([&](ValueFormView& d) {
              d.SetListIndex(ctl::OpenFile::FileList, 1);
              EXPECT_EQ(d.Text(ctl::OpenFile::txtFileName), "Terra99.cub");
              d.Click(ctl::OpenFile::btnOpen);
              EXPECT_FALSE(d.Visible(forms::kOpenFile));
            }),
            "Terra99.cub");
}

TEST_F(OpenFileDialogTest, DoubleClickTakesTheNameAndCloses) {
  EXPECT_EQ(Run([&](ValueFormView& d) {
              d.SetListIndex(ctl::OpenFile::FileList, 2);
              d.DblClick(ctl::OpenFile::FileList);
              EXPECT_FALSE(d.Visible(forms::kOpenFile));
            }),
            "Zeta.cub");
}

TEST_F(OpenFileDialogTest, ATypedNameInOtherCaseIsAcceptedAsTyped) {
  EXPECT_EQ(Run([&](ValueFormView& d) {
              d.SetText(ctl::OpenFile::txtFileName, "TERRA99.CUB");
              d.Click(ctl::OpenFile::btnOpen);
              EXPECT_FALSE(d.Visible(forms::kOpenFile));
            }),
            "TERRA99.CUB");
  EXPECT_TRUE(s.Texts().empty());
}

TEST_F(OpenFileDialogTest, AnUnknownNameStaysOpenAndCancelKeepsTheText) {
  EXPECT_EQ(Run([&](ValueFormView& d) {
              d.Click(ctl::OpenFile::btnOpen);  // empty: nothing happens
              EXPECT_TRUE(d.Visible(forms::kOpenFile));
              EXPECT_TRUE(s.Texts().empty());
              d.SetText(ctl::OpenFile::txtFileName, "notes.txt");
              d.Click(ctl::OpenFile::btnOpen);
              EXPECT_TRUE(d.Visible(forms::kOpenFile));
              ASSERT_EQ(s.Texts(), std::vector<std::string>{"File not found!"});
              EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
              EXPECT_EQ(s.messages.messages[0].title, s.state.MsgTitle);
              d.Click(ctl::OpenFile::CancelButton);
              EXPECT_FALSE(d.Visible(forms::kOpenFile));
            }),
            "notes.txt");
}

TEST_F(OpenFileDialogTest, AMissingFolderListsNothing) {
  s.host.onShow[forms::kOpenFile] = [](ValueFormView& d) { EXPECT_EQ(d.ListCount(ctl::OpenFile::FileList), 0); };
  EXPECT_EQ(OpenFileDialog(s.host, dir.Win("Nowhere"), "CUB"), "");
}

TEST(BrowseCubeFile, TheChosenCubeBecomesTheSkyCubeText) {
  TempDir dir;
  ProjectFixture p(dir);
  dir.Write("Dune/Custom.cub", "cube");
  ProjectSession s;
  ASSERT_TRUE(s.Open(p.Write()));
  s.Main().SetValue(ctl::Main::chkAddCubeFile, 1);
  s.host.onShow[forms::kOpenFile] = [](ValueFormView& d) { d.Click(ctl::OpenFile::CancelButton); };
  s.Main().Click(ctl::Main::btnBrowseCubeFile);
  EXPECT_EQ(s.Main().Text(ctl::Main::txtCubeFile), "Terra01.cub") << "nothing chosen: nothing changes";
  s.host.onShow[forms::kOpenFile] = [](ValueFormView& d) {
    d.SetListIndex(ctl::OpenFile::FileList, 0);
    d.DblClick(ctl::OpenFile::FileList);
  };
  s.Main().Click(ctl::Main::btnBrowseCubeFile);
  EXPECT_EQ(s.Main().Text(ctl::Main::txtCubeFile), "Custom.cub");
  EXPECT_EQ(s.Main().Text(ctl::Main::comboCubeFile), "Custom.cub");
  EXPECT_EQ(s.Main().Value(ctl::Main::chkAddCubeFile), 1);
}

}  // namespace
