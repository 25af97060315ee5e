// SPDX-License-Identifier: GPL-3.0-or-later
// The PRJ viewer on the real windows: the main window's button fills the fixed-pitch list and
// shows the dialog modally; its Close button hides it again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "QtHost.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "controls/ReadPRJ.h"
#include "forms/frmOpenFile.h"
#include "forms/frmReadPRJ.h"
#include "forms/frmVelloranProjectManager.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

TEST(ReadPRJUi, ViewButtonShowsTheFieldsAndCloseHidesTheViewer) {
  TempDir dir;
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ui::QtHost host(state);
  host.Register(vpm::forms::kMain, [] { return new frmVelloranProjectManager(); });
  host.Register(vpm::forms::kOpenFile, [] { return new frmOpenFile(); });
  host.Register(vpm::forms::kReadPRJ, [] { return new frmReadPRJ(); });
  state.PI = 4.0 * std::atan(1.0);
  host.Load(vpm::forms::kMain);
  host.Load(vpm::forms::kReadPRJ);
  host.Show(vpm::forms::kMain);
  vpm::ResetMainWindow(state, host.Form(vpm::forms::kMain));
  vpm::GetInternalCUBfiles(host.Form(vpm::forms::kMain));
  host.Form(vpm::forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);

  ProjectFixture p(dir);
  const std::string prj = p.Write();
  host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
  QWidget* main = host.Widget(vpm::forms::kMain);
  QTest::mouseClick(main->findChild<QPushButton*>(vpm::ctl::Main::btnBrowseProjectFile), Qt::LeftButton);
  auto* view = main->findChild<QPushButton*>(vpm::ctl::Main::btnViewPRJdata);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->isEnabled()) << ::testing::PrintToString(messages.Texts());

  QWidget* viewer = host.Widget(vpm::forms::kReadPRJ);
  ASSERT_NE(viewer, nullptr);
  QStringList seen;
  bool wasVisible = false;
  QTimer::singleShot(0, [&] {
    wasVisible = viewer->isVisible();
    auto* list = viewer->findChild<QListWidget*>(vpm::ctl::ReadPRJ::List1);
    for (int i = 0; list && i < list->count(); ++i) seen << list->item(i)->text();
    QTest::mouseClick(viewer->findChild<QPushButton*>(vpm::ctl::ReadPRJ::btnClose), Qt::LeftButton);
  });
  QTest::mouseClick(view, Qt::LeftButton);  // returns when the viewer is hidden
  EXPECT_TRUE(wasVisible);
  EXPECT_FALSE(viewer->isVisible());
  ASSERT_EQ(seen.size(), 16);
  EXPECT_EQ(seen[0], "Project Name   = Dune");
  EXPECT_EQ(seen[9], "Sky Cube       = Terra01.cub");
  EXPECT_EQ(seen[15], "Fog Color      = 180,190,200");
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
  host.Hide(vpm::forms::kMain);
}

}  // namespace
