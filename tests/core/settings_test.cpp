// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include <gtest/gtest.h>

#include "app/MainWindowReset.h"
#include "app/RegistryAccess.h"
#include "controls/AdvancedSettings.h"
#include "controls/Main.h"
#include "controls/OptionalFiles.h"
#include "runtime/Messages.h"
#include "shell/ValueFormView.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::RegValue;
using vpm::test::WriteUserRegistry;

namespace {

const std::string kSettings = "Software\\Velloran Project Manager\\Settings";
const std::string kOptional = "Software\\Velloran Project Manager\\OptionalFiles";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteUserRegistry({});
    for (const auto& row : kOptionalFileRows) opt.Declare(row.label).caption = row.pattern;
    main.SetHeightTwips(kMainWindowHeight);
  }
  void TearDown() override { WriteUserRegistry({}); }
  AppState s;
  ValueFormView main{forms::kMain}, adv{forms::kAdvancedSettings}, opt{forms::kOptionalFiles};
  MessageRecorder recorder;
  ScopedMessenger scoped{&recorder};
};

TEST_F(SettingsTest, AFreshUserGetsTheDefaults) {
  s.AllowDebugLists = true;
  LoadSettings(s, main, adv);
  EXPECT_TRUE(s.DeleteTempFiles && s.DeleteTempObjects && s.ViewChanges && s.GenerateLogFile && s.RunFileChecker);
  EXPECT_FALSE(s.ShowDebugLists);
  for (const char* n : {ctl::AdvancedSettings::chkDeleteTempFiles, ctl::AdvancedSettings::chkDeleteTempObjects,
                        ctl::AdvancedSettings::chkGenerateLogFile, ctl::AdvancedSettings::chkRunFileChecker})
    EXPECT_EQ(adv.Value(n), 1) << n;
  EXPECT_EQ(main.Value(ctl::Main::chkViewChanges), 1);
  EXPECT_EQ(main.HeightTwips(), kMainWindowHeight);

  LoadOptionalFiles(s, opt);
  for (const auto& row : kOptionalFileRows) EXPECT_EQ(opt.Text(row.combo), row.defaultText) << row.combo;
  EXPECT_EQ(opt.Text(ctl::OptionalFiles::comboDotTDF), "No");
}

TEST_F(SettingsTest, ReadingRules) {
  struct Case {
    const char* stored;
    bool defaultTrue;  // the five settings that default to True
    bool showDebug;    // ShowDebugLists
  } cases[] = {{"1", true, true}, {"0", false, false}, {"", true, false}, {"yes", true, false}, {"1 ", true, false},
               {"true", true, false}};
  for (const auto& c : cases) {
    std::vector<RegValue> values;
    for (const char* n : {"DeleteTempFiles", "DeleteTempObjects", "RunFileChecker", "ShowDebugLists"})
      values.push_back({kSettings, n, c.stored});
    WriteUserRegistry(values);
    s.AllowDebugLists = true;
    LoadSettings(s, main, adv);
    EXPECT_EQ(s.DeleteTempFiles, c.defaultTrue) << '"' << c.stored << '"';
    EXPECT_EQ(s.DeleteTempObjects, c.defaultTrue) << c.stored;
    EXPECT_EQ(s.RunFileChecker, c.defaultTrue) << c.stored;
    EXPECT_EQ(s.ShowDebugLists, c.showDebug) << c.stored;
    EXPECT_EQ(main.HeightTwips(), c.showDebug ? kMainWindowHeightWithDebugLists : kMainWindowHeight) << c.stored;
  }
}

TEST_F(SettingsTest, ShowDebugListsIsReadOnlyWhileDebugListsAreAllowed) {
  WriteUserRegistry({{kSettings, "ShowDebugLists", "1"}});
  s.AllowDebugLists = false;
  LoadSettings(s, main, adv);
  EXPECT_FALSE(s.ShowDebugLists);
  EXPECT_EQ(main.HeightTwips(), kMainWindowHeight);
}

TEST_F(SettingsTest, LogFileOffOverridesAStoredViewChanges) {
  WriteUserRegistry({{kSettings, "GenerateLogFile", "0"}, {kSettings, "ViewChanges", "1"}});
  LoadSettings(s, main, adv);
  EXPECT_FALSE(s.GenerateLogFile);
  EXPECT_FALSE(s.ViewChanges);
  EXPECT_EQ(main.Value(ctl::Main::chkViewChanges), 0);
  EXPECT_FALSE(main.Enabled(ctl::Main::chkViewChanges));
  EXPECT_EQ(adv.Value(ctl::AdvancedSettings::chkGenerateLogFile), 0);
}

TEST_F(SettingsTest, SavedSettingsReadBackAndViewChangesPersistsOnlyThroughSave) {
  LoadSettings(s, main, adv);
  main.SetValue(ctl::Main::chkViewChanges, 0);
  ViewChangesClicked(s, main);
  EXPECT_FALSE(s.ViewChanges);
  EXPECT_EQ(GetRegStr(kSettings, "ViewChanges", Hive::HKCU), "") << "not stored before SaveSettings";

  adv.SetValue(ctl::AdvancedSettings::chkDeleteTempObjects, 0);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::chkDeleteTempObjects);
  EXPECT_TRUE(AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::OKButton));
  EXPECT_EQ(GetRegStr(kSettings, "ViewChanges", Hive::HKCU), "0");
  EXPECT_EQ(GetRegStr(kSettings, "DeleteTempObjects", Hive::HKCU), "0");
  EXPECT_EQ(GetRegStr(kSettings, "DeleteTempFiles", Hive::HKCU), "1");
  EXPECT_EQ(GetRegStr(kSettings, "ShowDebugLists", Hive::HKCU), "0");

  AppState fresh;
  ValueFormView main2{forms::kMain}, adv2{forms::kAdvancedSettings};
  LoadSettings(fresh, main2, adv2);
  EXPECT_FALSE(fresh.ViewChanges);
  EXPECT_FALSE(fresh.DeleteTempObjects);
  EXPECT_TRUE(fresh.DeleteTempFiles);
}

TEST_F(SettingsTest, GenerateLogFileBoxControlsTheViewChangesBox) {
  LoadSettings(s, main, adv);
  adv.SetValue(ctl::AdvancedSettings::chkGenerateLogFile, 0);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::chkGenerateLogFile);
  EXPECT_FALSE(s.GenerateLogFile);
  EXPECT_FALSE(s.ViewChanges);
  EXPECT_EQ(main.Value(ctl::Main::chkViewChanges), 0);
  EXPECT_FALSE(main.Enabled(ctl::Main::chkViewChanges));

  adv.SetValue(ctl::AdvancedSettings::chkGenerateLogFile, 1);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::chkGenerateLogFile);
  EXPECT_TRUE(s.GenerateLogFile);
  EXPECT_FALSE(main.Enabled(ctl::Main::chkViewChanges)) << "no project loaded";
  s.ProjectName = "Dune";
  adv.SetValue(ctl::AdvancedSettings::chkGenerateLogFile, 0);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::chkGenerateLogFile);
  adv.SetValue(ctl::AdvancedSettings::chkGenerateLogFile, 1);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::chkGenerateLogFile);
  EXPECT_TRUE(main.Enabled(ctl::Main::chkViewChanges));
  EXPECT_EQ(main.Value(ctl::Main::chkViewChanges), 0) << "its value is left as it was";
}

TEST_F(SettingsTest, DebugListsBoxRaisesTheWindowAndShowsTheLists) {
  adv.SetValue(ctl::AdvancedSettings::chkShowDebugLists, 1);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::chkShowDebugLists);
  EXPECT_EQ(main.HeightTwips(), kMainWindowHeightWithDebugLists);
  EXPECT_TRUE(main.Visible(ctl::Main::lstSCNdata2));
  EXPECT_TRUE(s.ShowDebugLists);
  adv.SetValue(ctl::AdvancedSettings::chkShowDebugLists, 0);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::chkShowDebugLists);
  EXPECT_EQ(main.HeightTwips(), kMainWindowHeightWithDebugLists) << "the window keeps its height";
  EXPECT_FALSE(main.Visible(ctl::Main::lstSCNdata1));
  EXPECT_FALSE(s.ShowDebugLists);
}

TEST_F(SettingsTest, PurgeAsksThenDeletesOrReportsTheFolderMissing) {
  test::TempDir dir;
  dir.Write("UserModels/SLTFiles/Rock_TD_001.slt", "x");
  s.UserModelsPath = dir.Win("UserModels");
  OpenAdvancedSettings(s, adv);
  EXPECT_TRUE(adv.Enabled(ctl::AdvancedSettings::btnPurgeSLTfilesFolder));

  recorder.Answer(MsgAnswer::Cancel);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::btnPurgeSLTfilesFolder);
  EXPECT_TRUE(dir.Exists("UserModels/SLTFiles/Rock_TD_001.slt"));
  EXPECT_TRUE(adv.Enabled(ctl::AdvancedSettings::btnPurgeSLTfilesFolder));

  recorder.Answer(MsgAnswer::OK);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::btnPurgeSLTfilesFolder);
  EXPECT_FALSE(dir.Exists("UserModels/SLTFiles"));
  EXPECT_FALSE(adv.Enabled(ctl::AdvancedSettings::btnPurgeSLTfilesFolder));
  ASSERT_EQ(recorder.messages.size(), 3u);
  EXPECT_EQ(recorder.messages[0].text,
            "Are you sure you want to purge the Duplicate SLT Files folder?  All duplicate SLTs including the SLTFiles "
            "folder will be deleted.");
  EXPECT_EQ(recorder.messages[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(recorder.messages[0].icon, MsgIcon::Question);  // the delete and restore questions show none
  EXPECT_EQ(recorder.messages[2].text,
            "Duplicate SLT File folder deleted.  You will need to process all projects before opening in Velloran.");
  EXPECT_EQ(recorder.messages[2].icon, MsgIcon::Exclamation);

  adv.SetEnabled(ctl::AdvancedSettings::btnPurgeSLTfilesFolder, true);
  AdvancedSettingsEvent(s, main, adv, ctl::AdvancedSettings::btnPurgeSLTfilesFolder);
  EXPECT_EQ(recorder.messages.back().text, "Duplicate SLT File folder not found.");
  EXPECT_FALSE(adv.Enabled(ctl::AdvancedSettings::btnPurgeSLTfilesFolder));
}

TEST_F(SettingsTest, OptionalFilesKeepYesOrNoInAnyCaseAndReplaceTheRest) {
  WriteUserRegistry({{kOptional, "#ProjectName#.tga", "no"}, {kOptional, "#ProjectName#.seg", "maybe"},
                     {kOptional, "#ProjectName#.tdf", "YES"}});
  LoadOptionalFiles(s, opt);
  EXPECT_EQ(opt.Text(ctl::OptionalFiles::comboDotTGA), "no");
  EXPECT_EQ(opt.Text(ctl::OptionalFiles::comboDotSEG), "Yes");
  EXPECT_EQ(opt.Text(ctl::OptionalFiles::comboDotTDF), "YES");

  opt.SetText(ctl::OptionalFiles::comboDotTDF, "perhaps");
  OptionalFileComboLostFocus(opt, ctl::OptionalFiles::comboDotTDF);
  EXPECT_EQ(opt.Text(ctl::OptionalFiles::comboDotTDF), "No");
  opt.SetText(ctl::OptionalFiles::comboDotESB, "nO");
  OptionalFileComboLostFocus(opt, ctl::OptionalFiles::comboDotESB);
  EXPECT_EQ(opt.Text(ctl::OptionalFiles::comboDotESB), "nO");

  SaveOptionalFiles(s, opt);
  EXPECT_EQ(GetRegStr(kOptional, "#ProjectName#.tdf", Hive::HKCU), "No");
  EXPECT_EQ(GetRegStr(kOptional, "#ProjectName#.esb", Hive::HKCU), "nO");
  EXPECT_EQ(GetRegStr(kOptional, "#ProjectName#*S.tga", Hive::HKCU), "Yes");
}

}  // namespace
