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
#include <filesystem>
#include <fstream>
#include <map>

#include "QtHost.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "forms/frmVelloranProjectManager.h"
#include "ini/IniAccess.h"
#include "processing/Completion.h"
#include "processing/SunTarget.h"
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
  void Click(const char* name) { QTest::mouseClick(W<QAbstractButton>(name), Qt::LeftButton); }
  void Open(const std::string& prj) {
    host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
    Click(vpm::ctl::Main::btnBrowseProjectFile);
    ASSERT_TRUE(W<QPushButton>(vpm::ctl::Main::btnProcess)->isEnabled()) << ::testing::PrintToString(messages.Texts());
    if (W<QCheckBox>(vpm::ctl::Main::chkProcessTextures)->isChecked()) Click(vpm::ctl::Main::chkProcessTextures);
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

// Every file of the project folder with its bytes.
std::map<std::string, std::string> Files(const ProjectFixture& p) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(p.FolderNative())) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

TEST_F(ProcessUi, AnEmptiedOrSignOnlyNumberBoxIsRefusedBeforeAnythingIsWritten) {
  ProjectFixture p(dir);
  Open(p.Write());
  struct Case {
    const char* option;
    const char* box;
    const char* typed;  // after everything in the box was deleted
    const char* message;
  } cases[] = {
      {vpm::ctl::Main::chkModifyFogColor, vpm::ctl::Main::mskColorRGB_Blue, "",
       "Please enter a number in the Fog blue box."},
      {vpm::ctl::Main::chkModifyAmbientColor, vpm::ctl::Main::mskAmbientColor, "",
       "Please enter a number in the Ambient color box."},
      {vpm::ctl::Main::chkModifySunColor, vpm::ctl::Main::mskSunColorRGB_Red, "",
       "Please enter a number in the Sun red box."},
      {vpm::ctl::Main::chkModifySunLocation, vpm::ctl::Main::mskHeading, "",
       "Please enter a number in the Heading box."},
      {vpm::ctl::Main::chkModifySunLocation, vpm::ctl::Main::mskPitch, "-", "Please enter a number in the Pitch box."},
      {vpm::ctl::Main::chkModifySunLocation, vpm::ctl::Main::mskHeading, ".",
       "Please enter a number in the Heading box."},
  };
  const auto before = Files(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Click(c.option);
    QLineEdit* box = W<QLineEdit>(c.box);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, c.typed);
    messages.messages.clear();
    Click(vpm::ctl::Main::btnProcess);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(messages.messages[0].icon, vpm::MsgIcon::Exclamation);
    EXPECT_EQ(Files(p), before);
    EXPECT_TRUE(W<QPushButton>(vpm::ctl::Main::btnProcess)->isEnabled()) << "the project stays open";
    Click(c.option);  // unticked, the box shows the scene's value again
  }
  // With every box holding a number again the run goes through.
  Click(vpm::ctl::Main::chkModifyFogColor);
  Type(vpm::ctl::Main::mskColorRGB_Blue, "7");
  messages.messages.clear();
  Click(vpm::ctl::Main::btnProcess);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"VPM Processing Complete!"});
  EXPECT_EQ(vpm::GetINIString("Fog", "ColorRGB", p.Win(".scn")), "180,190,7");
}

TEST_F(ProcessUi, ACommaTypedInHeadingOrPitchIsTheirDecimalPoint) {
  ProjectFixture p(dir);
  Open(p.Write());
  Click(vpm::ctl::Main::chkModifySunLocation);
  Type(vpm::ctl::Main::mskHeading, "33,5");
  Type(vpm::ctl::Main::mskPitch, "12,5");
  EXPECT_EQ(W<QLineEdit>(vpm::ctl::Main::mskHeading)->text(), "33.5");
  Click(vpm::ctl::Main::btnProcess);
  EXPECT_EQ(messages.Texts().back(), "VPM Processing Complete!") << ::testing::PrintToString(messages.Texts());
  EXPECT_EQ(vpm::GetINIString("Light2", "TargetPosition", p.Win(".scn")),
            vpm::SunTargetPosition("33.5", "12.5", state.PI));
}

}  // namespace
