// SPDX-License-Identifier: GPL-3.0-or-later
// Opening fixture projects on the real main window: the Browse button clicked, the system file
// dialog answered by the host's test seam, and the option controls driven as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <cmath>

#include "QtHost.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "forms/frmOpenFile.h"
#include "forms/frmVelloranProjectManager.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

class ProjectOpenUi : public ::testing::Test {
 protected:
  ProjectOpenUi() : host(state) {
    host.Register(vpm::forms::kMain, [] { return new frmVelloranProjectManager(); });
    host.Register(vpm::forms::kOpenFile, [] { return new frmOpenFile(); });
    state.PI = 4.0 * std::atan(1.0);
    state.GenerateLogFile = true;
    host.Load(vpm::forms::kMain);
    host.Show(vpm::forms::kMain);
    vpm::ResetMainWindow(state, host.Form(vpm::forms::kMain));
    vpm::GetInternalCUBfiles(host.Form(vpm::forms::kMain));
    host.Form(vpm::forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);
  }
  ~ProjectOpenUi() override { host.Hide(vpm::forms::kMain); }

  template <typename T>
  T* W(const char* name) {
    T* w = host.Widget(vpm::forms::kMain)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Clicks Browse with the file dialog answering `prj`.
  void Open(const std::string& prj) {
    host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
    QTest::mouseClick(W<QPushButton>(vpm::ctl::Main::btnBrowseProjectFile), Qt::LeftButton);
  }

  TempDir dir;
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ui::QtHost host;
};

TEST_F(ProjectOpenUi, OpensAProjectAndShowsItsFacts) {
  ProjectFixture p(dir);
  p.Scn("Fog", "ColorRGB", "10,20,30").Event("SUPERCROSS");
  Open(p.Write());
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
  EXPECT_TRUE(W<QPushButton>(vpm::ctl::Main::btnProcess)->isEnabled());
  EXPECT_EQ(W<QLineEdit>(vpm::ctl::Main::txtProjectFilePath)->text().toStdString(), p.Win(".prj"));
  EXPECT_EQ(W<QLabel>(vpm::ctl::Main::lblEventType)->text(), "Supercross");
  EXPECT_EQ(W<QLabel>(vpm::ctl::Main::lblSLTcount)->text(), "2");
  EXPECT_EQ(W<QLabel>(vpm::ctl::Main::lblSceneName)->text(), "Dune Track");
  EXPECT_EQ(W<QLineEdit>(vpm::ctl::Main::mskColorRGB_Green)->text(), "20");
  EXPECT_EQ(W<QSlider>(vpm::ctl::Main::sldColorRGB_Blue)->value(), 30);
  EXPECT_EQ(W<QScrollBar>(vpm::ctl::Main::vscrlColorRGB_Red)->value(), 10);
  EXPECT_EQ(W<QLineEdit>(vpm::ctl::Main::mskHeading)->text(), "90");
  EXPECT_EQ(W<QLineEdit>(vpm::ctl::Main::mskPitch)->text(), "45");
  EXPECT_EQ(W<QComboBox>(vpm::ctl::Main::comboCubeFile)->currentText(), "Terra01.cub");
  EXPECT_EQ(W<QCheckBox>(vpm::ctl::Main::chkEnableCrowdSounds)->checkState(), Qt::Checked);
  EXPECT_FALSE(W<QLineEdit>(vpm::ctl::Main::mskColorRGB_Red)->isEnabled());
}

TEST_F(ProjectOpenUi, TheUserEditsTheFogColour) {
  ProjectFixture p(dir);
  Open(p.Write());
  QTest::mouseClick(W<QCheckBox>(vpm::ctl::Main::chkModifyFogColor), Qt::LeftButton);
  QLineEdit* red = W<QLineEdit>(vpm::ctl::Main::mskColorRGB_Red);
  ASSERT_TRUE(red->isEnabled());
  red->setFocus();
  red->selectAll();
  QTest::keyClicks(red, "300");
  EXPECT_EQ(red->text(), "255");
  EXPECT_EQ(W<QSlider>(vpm::ctl::Main::sldColorRGB_Red)->value(), 255);
  EXPECT_EQ(W<QScrollBar>(vpm::ctl::Main::vscrlColorRGB_Red)->value(), 255);

  W<QSlider>(vpm::ctl::Main::sldColorRGB_Green)->setValue(7);
  EXPECT_EQ(W<QLineEdit>(vpm::ctl::Main::mskColorRGB_Green)->text(), "7");
  EXPECT_EQ(W<QScrollBar>(vpm::ctl::Main::vscrlColorRGB_Green)->value(), 7);

  // Unticking puts back what the scene file holds.
  QTest::mouseClick(W<QCheckBox>(vpm::ctl::Main::chkModifyFogColor), Qt::LeftButton);
  EXPECT_FALSE(red->isEnabled());
  EXPECT_EQ(red->text(), "180");
  EXPECT_EQ(W<QSlider>(vpm::ctl::Main::sldColorRGB_Green)->value(), 190);
}

TEST_F(ProjectOpenUi, HeadingIsRoundedWhenTheFocusLeaves) {
  ProjectFixture p(dir);
  Open(p.Write());
  QTest::mouseClick(W<QCheckBox>(vpm::ctl::Main::chkModifySunLocation), Qt::LeftButton);
  QLineEdit* heading = W<QLineEdit>(vpm::ctl::Main::mskHeading);
  ASSERT_TRUE(heading->isEnabled());
  host.Widget(vpm::forms::kMain)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.Widget(vpm::forms::kMain)));
  heading->setFocus();
  heading->selectAll();
  QTest::keyClicks(heading, "12.34");
  EXPECT_EQ(heading->text(), "12.34");
  W<QLineEdit>(vpm::ctl::Main::mskPitch)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(heading->text(), "12.3");
}

TEST_F(ProjectOpenUi, ARefusedProjectLeavesTheWindowWithoutAProject) {
  ProjectFixture p(dir);
  p.Without(".ini");
  Open(p.Write());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Cannot find: Dune.ini  Please verify your project files."});
  EXPECT_FALSE(W<QPushButton>(vpm::ctl::Main::btnProcess)->isEnabled());
  EXPECT_EQ(W<QLineEdit>(vpm::ctl::Main::txtProjectFilePath)->text(), "");
}

}  // namespace
