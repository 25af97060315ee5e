// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's reset on the real window: the state without a project, and no option
// handler sees MainWindowReady while the reset changes values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <string>
#include <utility>
#include <vector>

#include "QtFormView.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "forms/frmVelloranProjectManager.h"

namespace {

// The boxes the reset unticks and disables.
const char* const kOptionBoxes[] = {
    vpm::ctl::Main::chkAddCubeFile,       vpm::ctl::Main::chkAdd30secMan,        vpm::ctl::Main::chkAddStartGate,
    vpm::ctl::Main::chkHiDefTrack,        vpm::ctl::Main::chkModifySunLocation,  vpm::ctl::Main::chkModifySunColor,
    vpm::ctl::Main::chkEnableCrowdSounds, vpm::ctl::Main::chkModifyAmbientColor, vpm::ctl::Main::chkModifyFogColor,
    vpm::ctl::Main::chkPRJfileReadOnly,   vpm::ctl::Main::chkINIfileReadOnly,    vpm::ctl::Main::chkSCNfileReadOnly,
    vpm::ctl::Main::chkTDFfileReadOnly,   vpm::ctl::Main::chkTRNfileReadOnly};
// The box the reset only disables: the PRJ update choice is the user's own.
const char* const kDisabledOnly[] = {vpm::ctl::Main::chkUpdatePRJfile};

class MainWindowReset : public ::testing::Test {
 protected:
  MainWindowReset() : view(&form) {}

  // The window as an open project leaves it: every control enabled, boxes ticked, values in.
  void OpenProjectLook() {
    for (QWidget* w : form.findChildren<QWidget*>()) w->setEnabled(true);
    for (const char* n : kOptionBoxes) view.SetValue(n, 1);
    view.SetValue(vpm::ctl::Main::chkAddCubeFile, 2);
    view.SetValue(vpm::ctl::Main::chkUpdatePRJfile, 1);
    view.SetValue(vpm::ctl::Main::chkProcessTextures, 0);
    for (const char* n :
         {vpm::ctl::Main::sldColorRGB_Green, vpm::ctl::Main::vscrlColorRGB_Blue, vpm::ctl::Main::sldSunColorRGB_Red,
          vpm::ctl::Main::vscrlSunColorRGB_Blue, vpm::ctl::Main::vscrlAmbientColor})
      view.SetValue(n, 200);
    for (const char* n :
         {vpm::ctl::Main::mskColorRGB_Red, vpm::ctl::Main::mskSunColorRGB_Green, vpm::ctl::Main::mskAmbientColor,
          vpm::ctl::Main::mskHeading, vpm::ctl::Main::mskPitch, vpm::ctl::Main::txtProjectFilePath,
          vpm::ctl::Main::txtCubeFile, vpm::ctl::Main::comboCubeFile})
      view.SetText(n, "12");
    for (const char* n :
         {vpm::ctl::Main::lblEventType, vpm::ctl::Main::lblSLTcount, vpm::ctl::Main::lblSceneName,
          vpm::ctl::Main::lblNumberOfStaticModels, vpm::ctl::Main::lblTotalFileSets, vpm::ctl::Main::lblBackUpTotal})
      view.SetCaption(n, "7");
    for (const char* n :
         {vpm::ctl::Main::lblShowColor, vpm::ctl::Main::lblShowSunColor, vpm::ctl::Main::lblShowAmbientColor})
      view.SetBackColor(n, vpm::RGB(250, 10, 3));
    for (const char* n : {vpm::ctl::Main::lstSCNdata1, vpm::ctl::Main::lstSCNdata2, vpm::ctl::Main::lstSCNdata3})
      view.AddItem(n, "Model1");
  }

  frmVelloranProjectManager form;
  vpm::ui::QtFormView view;
  vpm::AppState state;
};

TEST_F(MainWindowReset, LeavesEveryOptionUntickedAndDisabledButTheTextureBox) {
  OpenProjectLook();
  vpm::ResetMainWindow(state, view);

  for (const char* n : kOptionBoxes) {
    SCOPED_TRACE(n);
    EXPECT_EQ(form.findChild<QCheckBox*>(n)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(form.findChild<QCheckBox*>(n)->isEnabled());
  }
  auto* textures = form.findChild<QCheckBox*>(vpm::ctl::Main::chkProcessTextures);
  EXPECT_EQ(textures->checkState(), Qt::Checked);
  EXPECT_FALSE(textures->isEnabled());
  for (const char* n : kDisabledOnly) EXPECT_FALSE(form.findChild<QCheckBox*>(n)->isEnabled()) << n;
  EXPECT_EQ(view.Value(vpm::ctl::Main::chkUpdatePRJfile), 1);
  EXPECT_FALSE(form.findChild<QCheckBox*>(vpm::ctl::Main::chkViewChanges)->isEnabled());
}

TEST_F(MainWindowReset, PaintsTheSwatchesMidGreyAndEmptiesTheProjectControls) {
  OpenProjectLook();
  vpm::ResetMainWindow(state, view);

  for (const char* n :
       {vpm::ctl::Main::lblShowColor, vpm::ctl::Main::lblShowSunColor, vpm::ctl::Main::lblShowAmbientColor}) {
    auto* swatch = form.findChild<QLabel*>(n);
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(128, 128, 128)) << n;
    EXPECT_TRUE(swatch->autoFillBackground()) << n;
  }
  for (const char* n : {vpm::ctl::Main::mskColorRGB_Red, vpm::ctl::Main::mskSunColorRGB_Green,
                        vpm::ctl::Main::mskAmbientColor, vpm::ctl::Main::mskHeading, vpm::ctl::Main::mskPitch,
                        vpm::ctl::Main::txtProjectFilePath, vpm::ctl::Main::txtCubeFile})
    EXPECT_EQ(form.findChild<QLineEdit*>(n)->text(), "") << n;
  EXPECT_EQ(view.Text(vpm::ctl::Main::comboCubeFile), "");
  for (const char* n :
       {vpm::ctl::Main::sldColorRGB_Green, vpm::ctl::Main::vscrlColorRGB_Blue, vpm::ctl::Main::sldSunColorRGB_Red,
        vpm::ctl::Main::vscrlSunColorRGB_Blue, vpm::ctl::Main::vscrlAmbientColor})
    EXPECT_EQ(form.findChild<QAbstractSlider*>(n)->value(), 0) << n;
  for (const char* n :
       {vpm::ctl::Main::lblEventType, vpm::ctl::Main::lblSLTcount, vpm::ctl::Main::lblSceneName,
        vpm::ctl::Main::lblNumberOfStaticModels, vpm::ctl::Main::lblTotalFileSets, vpm::ctl::Main::lblBackUpTotal})
    EXPECT_EQ(form.findChild<QLabel*>(n)->text(), "") << n;
  for (const char* n : {vpm::ctl::Main::lstSCNdata1, vpm::ctl::Main::lstSCNdata2, vpm::ctl::Main::lstSCNdata3})
    EXPECT_EQ(form.findChild<QListWidget*>(n)->count(), 0) << n;
  for (const char* n :
       {vpm::ctl::Main::btnProcess, vpm::ctl::Main::btnSoundOptions, vpm::ctl::Main::btnViewPRJdata,
        vpm::ctl::Main::btnBackUpProject, vpm::ctl::Main::btnRestoreBackUp, vpm::ctl::Main::btnBrowseCubeFile,
        vpm::ctl::Main::frameSCNFileOptions, vpm::ctl::Main::frameProjectFileOptions,
        vpm::ctl::Main::frameSourceProjectInfo, vpm::ctl::Main::txtProjectFilePath, vpm::ctl::Main::mskHeading,
        vpm::ctl::Main::sldColorRGB_Red, vpm::ctl::Main::vscrlSunColorRGB_Green})
    EXPECT_FALSE(form.findChild<QWidget*>(n)->isEnabled()) << n;
  // What stays usable without a project.
  for (const char* n : {vpm::ctl::Main::btnBrowseProjectFile, vpm::ctl::Main::btnOptionalFiles,
                        vpm::ctl::Main::btnAdvanced, vpm::ctl::Main::btnLaunchVelloran, vpm::ctl::Main::btnLaunchMCM2,
                        vpm::ctl::Main::btnViewHelp, vpm::ctl::Main::btnExit})
    EXPECT_TRUE(form.findChild<QWidget*>(n)->isEnabled()) << n;
}

TEST_F(MainWindowReset, ClearsTheProjectButKeepsThePathsTheNextOpenOverwrites) {
  state.ProjectName = "Dune";
  state.SCNfileFull = "Z:\\t\\Dune.scn";
  state.TempINIfull = "Z:\\t\\xyz123abc987def654.ini";
  state.EventType = 2;
  state.BackUpCount = 3;
  state.PRJfileFull = "Z:\\t\\Dune.prj";
  state.TDFfileFull = "Z:\\t\\Dune.tdf";
  state.TRNfileFull = "Z:\\t\\Dune.trn";
  state.BackUpBaseName = "Z:\\t\\Dune_Bak";
  state.SoundINIfull = "Z:\\t\\Dune_Sound.ini";
  vpm::ResetMainWindow(state, view);

  EXPECT_EQ(state.ProjectName, "");
  EXPECT_EQ(state.SCNfileFull, "");
  EXPECT_EQ(state.TempINIfull, "");
  EXPECT_EQ(state.EventType, 0);
  EXPECT_EQ(state.BackUpCount, 0);
  EXPECT_EQ(state.PRJfileFull, "Z:\\t\\Dune.prj");
  EXPECT_EQ(state.TDFfileFull, "Z:\\t\\Dune.tdf");
  EXPECT_EQ(state.TRNfileFull, "Z:\\t\\Dune.trn");
  EXPECT_EQ(state.BackUpBaseName, "Z:\\t\\Dune_Bak");
  EXPECT_EQ(state.SoundINIfull, "Z:\\t\\Dune_Sound.ini");
  EXPECT_TRUE(state.MainWindowReady);
}

TEST_F(MainWindowReset, EveryChangeItMakesArrivesWhileTheWindowIsNotReady) {
  OpenProjectLook();
  std::vector<std::pair<std::string, bool>> events;  // control, MainWindowReady at the event
  view.onChange = [&](const std::string& control) { events.emplace_back(control, state.MainWindowReady); };
  state.MainWindowReady = true;
  vpm::ResetMainWindow(state, view);

  // The real widgets raise their change events inside the reset, one per changed option box.
  std::vector<std::string> boxes;
  for (const auto& [control, ready] : events) {
    EXPECT_FALSE(ready) << control;
    if (control.rfind("chk", 0) == 0) boxes.push_back(control);
  }
  EXPECT_EQ(boxes.size(), std::size(kOptionBoxes) + 1);  // the unticked boxes and chkProcessTextures
  EXPECT_TRUE(state.MainWindowReady);

  // After the reset the window is ready again: a change reaches the handlers as ready.
  events.clear();
  view.SetValue(vpm::ctl::Main::chkModifyFogColor, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(std::string(vpm::ctl::Main::chkModifyFogColor), true));
}

// A working list replaced at once holds what clearing it and adding each item gives, in the
// code page's letters, with the same change events; a combo box takes the items one by one.
TEST(MainWindowLists, AWholeListIsWhatItsItemsAddedOneByOneGive) {
  frmVelloranProjectManager form;
  vpm::ui::QtFormView view(&form);
  std::vector<std::string> changes;
  view.onChange = [&](const std::string& control) { changes.push_back(control); };
  const std::vector<std::string> items = {"Rock|001", "", "\xC9t\xE9|002", "Rock|001", "b|c|d"};
  const char* const whole = vpm::ctl::Main::lstSCNdata1;
  const char* const oneByOne = vpm::ctl::Main::lstSCNdata2;
  for (const char* list : {whole, oneByOne}) {
    view.AddItem(list, "old");
    view.SetListIndex(list, 0);
  }
  changes.clear();
  view.SetList(whole, items);
  const std::vector<std::string> wholeChanges = std::exchange(changes, {});
  view.ClearList(oneByOne);
  for (const std::string& item : items) view.AddItem(oneByOne, item);
  EXPECT_EQ(wholeChanges, std::vector<std::string>(changes.size(), whole));
  for (const char* list : {whole, oneByOne}) {
    std::vector<std::string> got;
    for (int i = 0; i < view.ListCount(list); ++i) got.push_back(view.ListItem(list, i));
    EXPECT_EQ(got, items) << list;
    EXPECT_EQ(view.ListIndex(list), -1) << list;
  }
  EXPECT_EQ(form.findChild<QListWidget*>(whole)->item(2)->text(), QString::fromUtf8("\u00C9t\u00E9|002"));
  view.SetList(vpm::ctl::Main::comboCubeFile, {"a.cub", "b.cub"});
  EXPECT_EQ(view.ListCount(vpm::ctl::Main::comboCubeFile), 2);
  EXPECT_EQ(view.ListItem(vpm::ctl::Main::comboCubeFile, 1), "b.cub");
}

}  // namespace
