// SPDX-License-Identifier: GPL-3.0-or-later
// Processing on the real main window: a fixture project opened through Browse, options ticked
// and typed as a user would, Process pressed; the run goes through the same handlers as the
// headless command, with the Qt widgets holding the values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "QtHost.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "forms/frmVelloranProjectManager.h"
#include "ini/IniAccess.h"
#include "processing/Completion.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

class ProcessUi : public ::testing::Test {
 protected:
  ProcessUi() : host(state) {
    host.Register(vpm::forms::kMain, [] { return new frmVelloranProjectManager(); });
    state.PI = 4.0 * std::atan(1.0);
    state.GenerateLogFile = true;
    state.DeleteTempFiles = true;
    state.ViewChanges = true;
    state.ShowDebugLists = true;  // the project and its working lists stay after the run
    state.UserModelsPath = dir.Win("UserModels");
    host.Load(vpm::forms::kMain);
    host.Show(vpm::forms::kMain);
    vpm::ResetMainWindow(state, host.Form(vpm::forms::kMain));
    vpm::GetInternalCUBfiles(host.Form(vpm::forms::kMain));
    host.Form(vpm::forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);
    services->showChangeLog = [this](const std::string& log, const std::string&) { shown = log; };
  }
  ~ProcessUi() override { host.Hide(vpm::forms::kMain); }
  template <typename T>
  T* W(const char* name) {
    T* w = host.Widget(vpm::forms::kMain)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Type(const char* box, const char* text) {
    QLineEdit* e = W<QLineEdit>(box);
    e->selectAll();
    QTest::keyClicks(e, text);
  }

  TempDir dir;
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ScopedServices services;
  vpm::ui::QtHost host;
  std::string shown;
};

TEST_F(ProcessUi, ProcessesTheOpenProjectWithTheOptionsTicked) {
  ProjectFixture p(dir);
  p.Models(4, "Rock.slt,Tree.slt,rock.slt,Hay.x");
  const std::string prj = p.Write();
  host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
  QTest::mouseClick(W<QPushButton>(vpm::ctl::Main::btnBrowseProjectFile), Qt::LeftButton);
  ASSERT_TRUE(W<QPushButton>(vpm::ctl::Main::btnProcess)->isEnabled()) << ::testing::PrintToString(messages.Texts());

  W<QCheckBox>(vpm::ctl::Main::chkProcessTextures)->click();
  W<QCheckBox>(vpm::ctl::Main::chkModifyFogColor)->click();
  Type(vpm::ctl::Main::mskColorRGB_Red, "300");  // the box keeps 255
  W<QCheckBox>(vpm::ctl::Main::chkModifySunLocation)->click();
  Type(vpm::ctl::Main::mskHeading, "90");
  Type(vpm::ctl::Main::mskPitch, "30");
  W<QCheckBox>(vpm::ctl::Main::chkAdd30secMan)->click();
  QTest::mouseClick(W<QPushButton>(vpm::ctl::Main::btnProcess), Qt::LeftButton);

  ASSERT_FALSE(messages.Texts().empty());
  EXPECT_EQ(messages.Texts().back(), "VPM Processing Complete!") << ::testing::PrintToString(messages.Texts());
  EXPECT_EQ(vpm::GetINIString("Fog", "ColorRGB", p.Win(".scn")), "255,190,200");
  EXPECT_EQ(vpm::GetINIString("Light2", "TargetPosition", p.Win(".scn")), "1801.000000,199.422650,800.000000");
  EXPECT_EQ(vpm::GetINIString("Animation1", "MCF", p.Win(".scn")), "30SecMan.mcf");
  EXPECT_EQ(vpm::GetINIString("Model3", "SLT", p.Win(".scn")), "SLTFiles\\rock_TD_002.slt");
  QListWidget* names = W<QListWidget>(vpm::ctl::Main::lstSCNdata2);
  ASSERT_EQ(names->count(), 3);
  EXPECT_EQ(names->item(0)->text(), "SLTFiles\\Rock_TD_001.slt");
  EXPECT_EQ(names->item(1)->text(), "SLTFiles\\rock_TD_002.slt");
  EXPECT_EQ(names->item(2)->text(), "SLTFiles\\Tree_TD_001.slt");
  EXPECT_EQ(W<QListWidget>(vpm::ctl::Main::lstSCNdata3)->item(2)->text(), "003|SLTFiles\\rock_TD_002.slt");
  EXPECT_EQ(shown, p.Win("_Changes.txt"));
}

}  // namespace
