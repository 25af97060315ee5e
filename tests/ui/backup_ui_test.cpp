// SPDX-License-Identifier: GPL-3.0-or-later
// Backups on the real windows: four backups through the main window's button and the BackUp
// Project dialog, then the second restored through the Restore BackUp Folder dialog.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "QtHost.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "backup/RestoreDialog.h"
#include "controls/BackUpProject.h"
#include "controls/Main.h"
#include "controls/RestoreBackUp.h"
#include "forms/frmBackUpProject.h"
#include "forms/frmOpenFile.h"
#include "forms/frmRestoreBackUp.h"
#include "forms/frmVelloranProjectManager.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

class BackUpUi : public ::testing::Test {
 protected:
  BackUpUi() : host(state) {
    host.Register(vpm::forms::kMain, [] { return new frmVelloranProjectManager(); });
    host.Register(vpm::forms::kOpenFile, [] { return new frmOpenFile(); });
    host.Register(vpm::forms::kBackUpProject, [] { return new frmBackUpProject(); });
    host.Register(vpm::forms::kRestoreBackUp, [] { return new frmRestoreBackUp(); });
    state.PI = 4.0 * std::atan(1.0);
    host.Load(vpm::forms::kMain);
    host.Load(vpm::forms::kBackUpProject);
    host.Load(vpm::forms::kRestoreBackUp);
    vpm::LoadRestoreBackUp(host.Form(vpm::forms::kRestoreBackUp));
    host.Show(vpm::forms::kMain);
    vpm::ResetMainWindow(state, host.Form(vpm::forms::kMain));
    vpm::GetInternalCUBfiles(host.Form(vpm::forms::kMain));
    host.Form(vpm::forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);
  }
  ~BackUpUi() override { host.Hide(vpm::forms::kMain); }

  template <typename T>
  T* W(const char* form, const char* name) {
    T* w = host.Widget(form)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QPushButton* MainButton(const char* name) { return W<QPushButton>(vpm::forms::kMain, name); }

  // One backup: the main window's button, then OK in the dialog. Returns the path it showed.
  QString BackUp() {
    QString shown;
    QTimer::singleShot(0, [&] {
      shown = W<QLineEdit>(vpm::forms::kBackUpProject, vpm::ctl::BackUpProject::txtBackUpProjectPath)->text();
      QTest::mouseClick(W<QPushButton>(vpm::forms::kBackUpProject, vpm::ctl::BackUpProject::OKButton), Qt::LeftButton);
    });
    QTest::mouseClick(MainButton(vpm::ctl::Main::btnBackUpProject), Qt::LeftButton);  // returns when hidden
    return shown;
  }

  TempDir dir;
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ui::QtHost host;
};

TEST_F(BackUpUi, FourBackUpsThenTheSecondRestored) {
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
  QTest::mouseClick(MainButton(vpm::ctl::Main::btnBrowseProjectFile), Qt::LeftButton);
  ASSERT_TRUE(MainButton(vpm::ctl::Main::btnBackUpProject)->isEnabled()) << ::testing::PrintToString(messages.Texts());
  QLabel* total = W<QLabel>(vpm::forms::kMain, vpm::ctl::Main::lblBackUpTotal);
  EXPECT_EQ(total->text(), "0");

  QStringList shown;
  for (int n = 1; n <= 4; ++n) {
    dir.Write("Dune/Dune.scn", "[SceneInfo]\r\nGeneration=" + std::to_string(n) + "\r\n");
    shown << BackUp();
  }
  const QString base = QString::fromStdString(p.Win("_Bak"));
  EXPECT_EQ(shown, (QStringList{base + "1", base + "2", base + "3", base + "3"}));
  EXPECT_EQ(total->text(), "3");
  EXPECT_FALSE(host.Widget(vpm::forms::kBackUpProject)->isVisible());
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());

  dir.Write("Dune/Dune.scn", "[SceneInfo]\r\nGeneration=5\r\n");
  QStringList items, gridNames;
  int newest = -1;
  QString header;
  QWidget* restore = host.Widget(vpm::forms::kRestoreBackUp);
  messages.Answer(vpm::MsgAnswer::OK);
  QTimer::singleShot(0, [&] {
    auto* list = restore->findChild<QListWidget*>(vpm::ctl::RestoreBackUp::lstBackUpList);
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    newest = list->currentRow();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    auto* grid = restore->findChild<QTableWidget*>(vpm::ctl::RestoreBackUp::MSFlexGrid1);
    header = grid->item(0, 0)->text() + "|" + grid->item(0, 1)->text();
    for (int r = 1; r < grid->rowCount(); ++r) gridNames << grid->item(r, 0)->text();
    QTest::mouseClick(restore->findChild<QPushButton*>(vpm::ctl::RestoreBackUp::OKButton), Qt::LeftButton);
  });
  QTest::mouseClick(MainButton(vpm::ctl::Main::btnRestoreBackUp), Qt::LeftButton);

  ASSERT_EQ(items.size(), 3);
  EXPECT_TRUE(items[1].startsWith("Dune_bak2  -  Date Last Modified: ")) << items[1].toStdString();
  EXPECT_EQ(newest, 2);
  EXPECT_EQ(header, "File Name|Modified");
  EXPECT_EQ(gridNames, (QStringList{"Dune.ini", "Dune.prj", "Dune.scn", "Dune.tdf", "Dune.trn"}));
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{"Continue to restore project BAK2?  All current files with the same name will be "
                                      "overwritten!!",
                                      "Restore Complete!  Please reload your project or open another one."}));
  // Backup 2 holds the third generation (the first was dropped by the fourth backup).
  EXPECT_EQ(p.Read(".scn"), "[SceneInfo]\r\nGeneration=3\r\n");
  EXPECT_FALSE(restore->isVisible());
  EXPECT_FALSE(MainButton(vpm::ctl::Main::btnProcess)->isEnabled());
  EXPECT_FALSE(MainButton(vpm::ctl::Main::btnRestoreBackUp)->isEnabled());
}

TEST_F(BackUpUi, TheGridShowsDatesInTheUsersFormatAndFitsItsWidth) {
  auto* grid = W<QTableWidget>(vpm::forms::kRestoreBackUp, vpm::ctl::RestoreBackUp::MSFlexGrid1);
  vpm::FormView& restore = host.Form(vpm::forms::kRestoreBackUp);
  restore.SetGridRows(vpm::ctl::RestoreBackUp::MSFlexGrid1, 12);
  restore.SetGridText(vpm::ctl::RestoreBackUp::MSFlexGrid1, 0, 0, "File Name");
  restore.SetGridText(vpm::ctl::RestoreBackUp::MSFlexGrid1, 0, 1, "Modified");
  for (int r = 1; r < 12; ++r) {
    restore.SetGridText(vpm::ctl::RestoreBackUp::MSFlexGrid1, r, 0,
                        r == 3 ? "A_very_long_track_name_with_its_textures_and_more_Sound.ini" : "Dune.ini");
    restore.SetGridText(vpm::ctl::RestoreBackUp::MSFlexGrid1, r, 1, "12/13/2026 2:05:09 PM");
  }
  host.Widget(vpm::forms::kRestoreBackUp)->show();
  QCoreApplication::processEvents();

  // The program keeps its own stamp; the grid shows the user's date format.
  EXPECT_EQ(restore.GridText(vpm::ctl::RestoreBackUp::MSFlexGrid1, 2, 1), "12/13/2026 2:05:09 PM");
  QAbstractItemDelegate* dates = grid->itemDelegateForColumn(1);
  ASSERT_NE(dates, nullptr);
  auto* styled = qobject_cast<QStyledItemDelegate*>(dates);
  ASSERT_NE(styled, nullptr);
  const QString shown = styled->displayText(grid->item(2, 1)->text(), QLocale::c());
  EXPECT_EQ(shown, QLocale::system().toString(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)), QLocale::ShortFormat));
  if (QLocale::system().name() == "de_DE") {
    EXPECT_EQ(shown, "13.12.26 14:05");
  }
  EXPECT_EQ(styled->displayText(grid->item(0, 1)->text(), QLocale::c()), "Modified");

  // The dates are not cut, and the two columns fill the grid without a horizontal scroll bar.
  EXPECT_GT(grid->columnWidth(1), QFontMetrics(grid->font()).horizontalAdvance(shown));
  EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
  EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
  host.Widget(vpm::forms::kRestoreBackUp)->hide();
}

}  // namespace
