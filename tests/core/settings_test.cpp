#include <gtest/gtest.h>

#include "shell/ValueFormView.h"
#include "app/MainWindowReset.h"
#include "runtime/Messages.h"
#include "app/RegistryAccess.h"
#include "app/Settings.h"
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
  for (const char* n : {"chkDeleteTempFiles", "chkDeleteTempObjects", "chkGenerateLogFile", "chkRunFileChecker"})
    EXPECT_EQ(adv.Value(n), 1) << n;
  EXPECT_EQ(main.Value("chkViewChanges"), 1);
  EXPECT_EQ(main.HeightTwips(), kMainWindowHeight);

  LoadOptionalFiles(s, opt);
  for (const auto& row : kOptionalFileRows) EXPECT_EQ(opt.Text(row.combo), row.defaultText) << row.combo;
  EXPECT_EQ(opt.Text("comboDotTDF"), "No");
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
  EXPECT_EQ(main.Value("chkViewChanges"), 0);
  EXPECT_FALSE(main.Enabled("chkViewChanges"));
  EXPECT_EQ(adv.Value("chkGenerateLogFile"), 0);
}

TEST_F(SettingsTest, SavedSettingsReadBackAndViewChangesPersistsOnlyThroughSave) {
  LoadSettings(s, main, adv);
  main.SetValue("chkViewChanges", 0);
  ViewChangesClicked(s, main);
  EXPECT_FALSE(s.ViewChanges);
  EXPECT_EQ(GetRegStr(kSettings, "ViewChanges", Hive::HKCU), "") << "not stored before SaveSettings";

  adv.SetValue("chkDeleteTempObjects", 0);
  AdvancedSettingsEvent(s, main, adv, "chkDeleteTempObjects");
  EXPECT_TRUE(AdvancedSettingsEvent(s, main, adv, "OKButton"));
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
  adv.SetValue("chkGenerateLogFile", 0);
  AdvancedSettingsEvent(s, main, adv, "chkGenerateLogFile");
  EXPECT_FALSE(s.GenerateLogFile);
  EXPECT_FALSE(s.ViewChanges);
  EXPECT_EQ(main.Value("chkViewChanges"), 0);
  EXPECT_FALSE(main.Enabled("chkViewChanges"));

  adv.SetValue("chkGenerateLogFile", 1);
  AdvancedSettingsEvent(s, main, adv, "chkGenerateLogFile");
  EXPECT_TRUE(s.GenerateLogFile);
  EXPECT_FALSE(main.Enabled("chkViewChanges")) << "no project loaded";
  s.ProjectName = "Dune";
  adv.SetValue("chkGenerateLogFile", 0);
  AdvancedSettingsEvent(s, main, adv, "chkGenerateLogFile");
  adv.SetValue("chkGenerateLogFile", 1);
  AdvancedSettingsEvent(s, main, adv, "chkGenerateLogFile");
  EXPECT_TRUE(main.Enabled("chkViewChanges"));
  EXPECT_EQ(main.Value("chkViewChanges"), 0) << "its value is left as it was";
}

TEST_F(SettingsTest, DebugListsBoxRaisesTheWindowAndShowsTheLists) {
  adv.SetValue("chkShowDebugLists", 1);
  AdvancedSettingsEvent(s, main, adv, "chkShowDebugLists");
  EXPECT_EQ(main.HeightTwips(), kMainWindowHeightWithDebugLists);
  EXPECT_TRUE(main.Visible("lstSCNdata2"));
  EXPECT_TRUE(s.ShowDebugLists);
  adv.SetValue("chkShowDebugLists", 0);
  AdvancedSettingsEvent(s, main, adv, "chkShowDebugLists");
  EXPECT_EQ(main.HeightTwips(), kMainWindowHeightWithDebugLists) << "the window keeps its height";
  EXPECT_FALSE(main.Visible("lstSCNdata1"));
  EXPECT_FALSE(s.ShowDebugLists);
}

TEST_F(SettingsTest, PurgeAsksThenDeletesOrReportsTheFolderMissing) {
  test::TempDir dir;
  dir.Write("UserModels/SLTFiles/Rock_TD_001.slt", "x");
  s.UserModelsPath = dir.Win("UserModels");
  OpenAdvancedSettings(s, adv);
  EXPECT_TRUE(adv.Enabled("btnPurgeSLTfilesFolder"));

  recorder.Answer(MsgAnswer::Cancel);
  AdvancedSettingsEvent(s, main, adv, "btnPurgeSLTfilesFolder");
  EXPECT_TRUE(dir.Exists("UserModels/SLTFiles/Rock_TD_001.slt"));
  EXPECT_TRUE(adv.Enabled("btnPurgeSLTfilesFolder"));

  recorder.Answer(MsgAnswer::OK);
  AdvancedSettingsEvent(s, main, adv, "btnPurgeSLTfilesFolder");
  EXPECT_FALSE(dir.Exists("UserModels/SLTFiles"));
  EXPECT_FALSE(adv.Enabled("btnPurgeSLTfilesFolder"));
  ASSERT_EQ(recorder.messages.size(), 3u);
  EXPECT_EQ(recorder.messages[0].text,
            "Are you sure you want to purge the Duplicate SLT Files folder?  All duplicate SLTs including the SLTFiles "
            "folder will be deleted.");
  EXPECT_EQ(recorder.messages[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(recorder.messages[2].text,
            "Duplicate SLT File folder deleted.  You will need to process all projects before opening in Velloran.");
  EXPECT_EQ(recorder.messages[2].icon, MsgIcon::Exclamation);

  adv.SetEnabled("btnPurgeSLTfilesFolder", true);
  AdvancedSettingsEvent(s, main, adv, "btnPurgeSLTfilesFolder");
  EXPECT_EQ(recorder.messages.back().text, "Duplicate SLT File folder not found.");
  EXPECT_FALSE(adv.Enabled("btnPurgeSLTfilesFolder"));
}

TEST_F(SettingsTest, OptionalFilesKeepYesOrNoInAnyCaseAndReplaceTheRest) {
  WriteUserRegistry({{kOptional, "#ProjectName#.tga", "no"}, {kOptional, "#ProjectName#.seg", "maybe"},
                     {kOptional, "#ProjectName#.tdf", "YES"}});
  LoadOptionalFiles(s, opt);
  EXPECT_EQ(opt.Text("comboDotTGA"), "no");
  EXPECT_EQ(opt.Text("comboDotSEG"), "Yes");
  EXPECT_EQ(opt.Text("comboDotTDF"), "YES");

  opt.SetText("comboDotTDF", "perhaps");
  OptionalFileComboLostFocus(opt, "comboDotTDF");
  EXPECT_EQ(opt.Text("comboDotTDF"), "No");
  opt.SetText("comboDotESB", "nO");
  OptionalFileComboLostFocus(opt, "comboDotESB");
  EXPECT_EQ(opt.Text("comboDotESB"), "nO");

  SaveOptionalFiles(s, opt);
  EXPECT_EQ(GetRegStr(kOptional, "#ProjectName#.tdf", Hive::HKCU), "No");
  EXPECT_EQ(GetRegStr(kOptional, "#ProjectName#.esb", Hive::HKCU), "nO");
  EXPECT_EQ(GetRegStr(kOptional, "#ProjectName#*S.tga", Hive::HKCU), "Yes");
}

}  // namespace
