// SPDX-License-Identifier: GPL-3.0-or-later
// The Restore BackUp Folder dialog: the list of backups with their dates, the file grid, the
// column widths, restoring a backup over the project, the empty list and failures midway.
#include "backup/RestoreBackUp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "backup/RestoreDialog.h"
#include "controls/Main.h"
#include "controls/RestoreBackUp.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "shell/FormDesign.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;
namespace fs = std::filesystem;

namespace {

class RestoreBackUpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts()); }
  void TearDown() override { platform::SetFaultHook({}); }

  ValueFormView& Dialog() { return s.host.Form(forms::kRestoreBackUp); }

  // A backup folder k holding the project's four files with the generation in their text.
  void MakeBackUp(int k, const std::string& generation) {
    for (const char* suffix : {".scn", ".ini", ".prj", "_Sound.ini"})
      dir.Write("Dune/Dune_Bak" + std::to_string(k) + "/Dune" + suffix, generation + suffix);
  }
  // Opens the restore dialog; `inside` is what the user does there.
  void OpenRestore(std::function<void(ValueFormView&)> inside) {
    s.host.onShow[forms::kRestoreBackUp] = std::move(inside);
    s.Main().Click(ctl::Main::btnRestoreBackUp);
  }

  TempDir dir;
  ProjectFixture p{dir};
  ProjectSession s;
};

TEST_F(RestoreBackUpTest, TheDialogListsTheBackUpsAndOpensOnTheNewest) {
  for (int k = 1; k <= 3; ++k) MakeBackUp(k, "g" + std::to_string(k));
  dir.Write("Dune/Dune_Bak3/Extra.txt", "x");
  std::vector<std::string> items, files;
  int selected = -2;
  std::vector<std::vector<std::string>> grid;
  OpenRestore([&](ValueFormView& f) {
    for (int i = 0; i < f.ListCount(ctl::RestoreBackUp::lstBackUpList); ++i)
      items.push_back(f.ListItem(ctl::RestoreBackUp::lstBackUpList, i));
    for (int i = 0; i < f.ListCount(ctl::RestoreBackUp::File1); ++i)
      files.push_back(f.ListItem(ctl::RestoreBackUp::File1, i));
    selected = f.ListIndex(ctl::RestoreBackUp::lstBackUpList);
    for (int r = 0; r < f.GridRows(ctl::RestoreBackUp::MSFlexGrid1); ++r)
      grid.push_back(
          {f.GridText(ctl::RestoreBackUp::MSFlexGrid1, r, 0), f.GridText(ctl::RestoreBackUp::MSFlexGrid1, r, 1)});
  });
  ASSERT_EQ(items.size(), 3u);
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(items[k - 1], "Dune_bak" + std::to_string(k) + "  -  Date Last Modified: " +
                                platform::FileDateTime(p.Win("_Bak" + std::to_string(k))));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(files, (std::vector<std::string>{"Dune.ini", "Dune.prj", "Dune.scn", "Dune_Sound.ini", "Extra.txt"}));
  ASSERT_EQ(grid.size(), 6u);
  EXPECT_EQ(grid[0], (std::vector<std::string>{"File Name", "Modified"}));
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(grid[i + 1][0], files[i]);
    EXPECT_EQ(grid[i + 1][1], platform::FileDateTime(p.Win("_Bak3") + "\\" + files[i]));
  }
  EXPECT_EQ(s.Main().Caption(ctl::Main::lblBackUpTotal), "3");
}

TEST_F(RestoreBackUpTest, ClickingABackUpListsItsFiles) {
  MakeBackUp(1, "g1");
  dir.Write("Dune/Dune_Bak2/Only.txt", "one file");
  std::vector<std::string> afterClick;
  OpenRestore([&](ValueFormView& f) {
    f.SetListIndex(ctl::RestoreBackUp::lstBackUpList, 0);
    for (int r = 1; r < f.GridRows(ctl::RestoreBackUp::MSFlexGrid1); ++r)
      afterClick.push_back(f.GridText(ctl::RestoreBackUp::MSFlexGrid1, r, 0));
  });
  EXPECT_EQ(afterClick, (std::vector<std::string>{"Dune.ini", "Dune.prj", "Dune.scn", "Dune_Sound.ini"}));
}

TEST_F(RestoreBackUpTest, TheGridHasTwoRowsUntilThereAreTwoFiles) {
  struct Case {
    int files, rows;
  } cases[] = {{0, 2}, {1, 2}, {2, 3}, {5, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    const std::string folder = "Grid" + std::to_string(c.files);
    fs::create_directories(dir.Native(folder));
    for (int i = 0; i < c.files; ++i) dir.Write(folder + "/f" + std::to_string(i) + ".txt", "x");
    Dialog().SetGridRows(ctl::RestoreBackUp::MSFlexGrid1, 9);
    Dialog().SetGridText(ctl::RestoreBackUp::MSFlexGrid1, 1, 0, "stale");
    UpdateBackUpFileInfo(Dialog(), dir.Win(folder));
    EXPECT_EQ(Dialog().GridRows(ctl::RestoreBackUp::MSFlexGrid1), c.rows);
    EXPECT_EQ(Dialog().GridText(ctl::RestoreBackUp::MSFlexGrid1, 0, 0), "File Name");
    EXPECT_EQ(Dialog().GridText(ctl::RestoreBackUp::MSFlexGrid1, 1, 0), c.files ? "f0.txt" : "");
    EXPECT_EQ(Dialog().ListCount(ctl::RestoreBackUp::File1), c.files);
  }
}

TEST(RestoreBackUpLoad, GridColumnsShareTheWidthLessTheBorders) {
  struct Case {
    int width, column;
  } cases[] = {{6600, 3250}, {6602, 3250}, {6604, 3252}, {101, 0}};
  for (const Case& c : cases) {
    ValueFormView f{forms::kRestoreBackUp};
    f.Declare(ctl::RestoreBackUp::MSFlexGrid1).widthTwips = c.width;
    LoadRestoreBackUp(f);
    EXPECT_EQ(f.GridColWidth(ctl::RestoreBackUp::MSFlexGrid1, 0), c.column) << c.width;
    EXPECT_EQ(f.GridColWidth(ctl::RestoreBackUp::MSFlexGrid1, 1), c.column) << c.width;
  }
  ValueHost host;
  DeclareDesignStates(host);
  LoadRestoreBackUp(host.Form(forms::kRestoreBackUp));
  EXPECT_EQ(host.Form(forms::kRestoreBackUp).GridColWidth(ctl::RestoreBackUp::MSFlexGrid1, 0), 3250);
}

TEST_F(RestoreBackUpTest, RestoringBackUp2ReplacesTheProjectFilesAndKeepsOthers) {
  for (int k = 1; k <= 3; ++k) MakeBackUp(k, "g" + std::to_string(k));
  dir.Write("Dune/Newer.txt", "made after the backups");
  s.messages.Answer(MsgAnswer::OK);
  bool visibleAfter = true;
  OpenRestore([&](ValueFormView& f) {
    f.SetListIndex(ctl::RestoreBackUp::lstBackUpList, 1);
    f.Click(ctl::RestoreBackUp::OKButton);
    visibleAfter = f.Visible(forms::kRestoreBackUp);
  });
  EXPECT_FALSE(visibleAfter);
  ASSERT_EQ(s.messages.messages.size(), 2u);
  EXPECT_EQ(s.messages.messages[0].text,
            "Continue to restore project BAK2?  All current files with the same name will be overwritten!!");
  EXPECT_EQ(s.messages.messages[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::None);
  EXPECT_EQ(s.messages.messages[0].title, s.state.MsgTitle);
  EXPECT_EQ(s.messages.messages[1].text, "Restore Complete!  Please reload your project or open another one.");
  EXPECT_EQ(s.messages.messages[1].title, s.state.MsgTitle);
  for (const char* suffix : {".scn", ".ini", ".prj", "_Sound.ini"})
    EXPECT_EQ(p.Read(suffix), std::string("g2") + suffix);
  EXPECT_EQ(dir.Read("Dune/Newer.txt"), "made after the backups");
  EXPECT_TRUE(fs::exists(p.Native(".tdf")));
  // The window is back in its state without a project.
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnProcess));
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnRestoreBackUp));
  EXPECT_EQ(s.state.BackUpCount, 0);
}

TEST_F(RestoreBackUpTest, CancelOnTheQuestionChangesNothing) {
  MakeBackUp(1, "g1");
  const std::string scn = p.Read(".scn");
  s.messages.Answer(MsgAnswer::Cancel);
  bool visibleAfter = false;
  OpenRestore([&](ValueFormView& f) {
    f.Click(ctl::RestoreBackUp::OKButton);
    visibleAfter = f.Visible(forms::kRestoreBackUp);
  });
  EXPECT_TRUE(visibleAfter);
  EXPECT_EQ(s.Texts().size(), 1u);
  EXPECT_EQ(p.Read(".scn"), scn);
  EXPECT_TRUE(s.Main().Enabled(ctl::Main::btnProcess));
}

TEST_F(RestoreBackUpTest, ADoubleClickRestoresAsOKDoes) {
  MakeBackUp(1, "g1");
  MakeBackUp(2, "g2");
  s.messages.Answer(MsgAnswer::OK);
  OpenRestore([&](ValueFormView& f) {
    f.SetListIndex(ctl::RestoreBackUp::lstBackUpList, 0);
    f.DblClick(ctl::RestoreBackUp::lstBackUpList);
  });
  EXPECT_EQ(s.Texts().front(),
            "Continue to restore project BAK1?  All current files with the same name will be overwritten!!");
  EXPECT_EQ(p.Read(".scn"), "g1.scn");
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnProcess));
}

TEST_F(RestoreBackUpTest, WithoutBackUpsTheListIsEmptyAndOKDoesNothing) {
  const std::string scn = p.Read(".scn");
  int items = -1, rows = -1;
  std::string header;
  OpenRestore([&](ValueFormView& f) {
    items = f.ListCount(ctl::RestoreBackUp::lstBackUpList);
    rows = f.GridRows(ctl::RestoreBackUp::MSFlexGrid1);
    header = f.GridText(ctl::RestoreBackUp::MSFlexGrid1, 0, 0);
    f.Click(ctl::RestoreBackUp::OKButton);
    f.DblClick(ctl::RestoreBackUp::lstBackUpList);
  });
  EXPECT_EQ(items, 0);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(header, "File Name");
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  EXPECT_EQ(p.Read(".scn"), scn);
  EXPECT_TRUE(s.Main().Enabled(ctl::Main::btnProcess));
}

// A restore that stops midway names the file: the files before it are restored, it and the ones
// after it are as they were; no completion is reported, and the window is reset.
TEST_F(RestoreBackUpTest, ARestoreFailingMidwaySaysWhereItStopped) {
  MakeBackUp(1, "g1");
  const std::string prjBytes = p.Read(".prj"), scn = p.Read(".scn");
  platform::SetFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Copy && path.find("Dune.prj") != std::string::npos &&
                   path.find("_Bak") == std::string::npos
               ? 61
               : 0;
  });
  s.messages.Answer(MsgAnswer::OK);
  OpenRestore([&](ValueFormView& f) { f.Click(ctl::RestoreBackUp::OKButton); });
  platform::SetFaultHook({});
  ASSERT_EQ(s.Texts().size(), 2u);
  EXPECT_EQ(s.Texts()[1],
            "Unexpected error in RestoreBackUp \n\n 61 - Disk full\n\nThe restore stopped at Dune.prj: the files "
            "before it were restored, it and the files after it were left as they were.");
  EXPECT_FALSE(s.messages.messages[1].title.has_value());
  EXPECT_EQ(p.Read(".ini"), "g1.ini");
  EXPECT_EQ(p.Read(".prj"), prjBytes);
  EXPECT_EQ(p.Read(".scn"), scn);
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnProcess));
  EXPECT_FALSE(Dialog().Visible(forms::kRestoreBackUp));
}

TEST_F(RestoreBackUpTest, AReadOnlyProjectFileStopsTheRestoreThere) {
  MakeBackUp(1, "g1");
  platform::SetAttr(p.Win(".prj"), 33);
  EXPECT_FALSE(RestoreBackUp(s.state, 1));
  EXPECT_EQ(s.Texts(), std::vector<std::string>{"Unexpected error in RestoreBackUp \n\n 70 - Permission denied\n\nThe "
                                                "restore stopped at Dune.prj: the files before it were restored, it "
                                                "and the files after it were left as they were."});
  EXPECT_EQ(p.Read(".ini"), "g1.ini");
  EXPECT_NE(p.Read(".prj"), "g1.prj");
  platform::SetAttr(p.Win(".prj"), 32);
}

}  // namespace
