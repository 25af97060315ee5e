// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindowReset.h"

#include <gtest/gtest.h>

#include "controls/Main.h"
#include "shell/ValueFormView.h"

using namespace vpm;

namespace {

// The reset unticks these; chkAddCubeFile is only disabled (the next open sets it).
const char* kOptionBoxes[] = {
    ctl::Main::chkModifyFogColor,  ctl::Main::chkModifyAmbientColor, ctl::Main::chkModifySunLocation,
    ctl::Main::chkModifySunColor,  ctl::Main::chkEnableCrowdSounds,  ctl::Main::chkHiDefTrack,
    ctl::Main::chkAdd30secMan,     ctl::Main::chkAddStartGate,       ctl::Main::chkPRJfileReadOnly,
    ctl::Main::chkINIfileReadOnly, ctl::Main::chkSCNfileReadOnly,    ctl::Main::chkTDFfileReadOnly,
    ctl::Main::chkTRNfileReadOnly};

// A window as an open project leaves it: everything enabled, ticked and filled in.
void OpenProjectLook(ValueFormView& f) {
  for (const char* n : kOptionBoxes) {
    f.Declare(n).value = 1;
    f.Declare(n).enabled = true;
  }
  f.Declare(ctl::Main::chkProcessTextures).value = 0;
  for (const char* n : {ctl::Main::sldColorRGB_Red, ctl::Main::vscrlSunColorRGB_Blue, ctl::Main::vscrlAmbientColor})
    f.Declare(n).value = 200;
  for (const char* n :
       {ctl::Main::mskColorRGB_Red, ctl::Main::mskSunColorRGB_Blue, ctl::Main::mskAmbientColor, ctl::Main::mskHeading,
        ctl::Main::mskPitch, ctl::Main::txtProjectFilePath, ctl::Main::txtCubeFile, ctl::Main::comboCubeFile})
    f.Declare(n).text = "12";
  for (const char* n : {ctl::Main::lblEventType, ctl::Main::lblSLTcount, ctl::Main::lblSceneName,
                        ctl::Main::lblBackUpTotal, ctl::Main::lblTotalFileSets})
    f.Declare(n).caption = "x";
  for (const char* n : {ctl::Main::lblShowColor, ctl::Main::lblShowSunColor, ctl::Main::lblShowAmbientColor})
    f.Declare(n).backColor = RGB(1, 2, 3);
  f.Declare(ctl::Main::lstSCNdata2).items = {"a", "b"};
}

TEST(ResetMainWindow, LeavesTheWindowWithoutAProject) {
  AppState s;
  ValueFormView f{forms::kMain};
  OpenProjectLook(f);
  ResetMainWindow(s, f);

  for (const char* n : kOptionBoxes) {
    EXPECT_EQ(f.Value(n), 0) << n;
    EXPECT_FALSE(f.Enabled(n)) << n;
  }
  EXPECT_EQ(f.Value(ctl::Main::chkProcessTextures), 1);
  EXPECT_FALSE(f.Enabled(ctl::Main::chkProcessTextures));
  EXPECT_FALSE(f.Enabled(ctl::Main::chkAddCubeFile));
  for (const char* n : {ctl::Main::lblShowColor, ctl::Main::lblShowSunColor, ctl::Main::lblShowAmbientColor})
    EXPECT_EQ(f.BackColor(n), RGB(128, 128, 128)) << n;
  for (const char* n : {ctl::Main::sldColorRGB_Red, ctl::Main::vscrlSunColorRGB_Blue, ctl::Main::vscrlAmbientColor})
    EXPECT_EQ(f.Value(n), 0) << n;
  for (const char* n :
       {ctl::Main::mskColorRGB_Red, ctl::Main::mskSunColorRGB_Blue, ctl::Main::mskAmbientColor, ctl::Main::mskHeading,
        ctl::Main::mskPitch, ctl::Main::txtProjectFilePath, ctl::Main::txtCubeFile, ctl::Main::comboCubeFile})
    EXPECT_EQ(f.Text(n), "") << n;
  for (const char* n : {ctl::Main::lblEventType, ctl::Main::lblSLTcount, ctl::Main::lblSceneName,
                        ctl::Main::lblBackUpTotal, ctl::Main::lblTotalFileSets})
    EXPECT_EQ(f.Caption(n), "") << n;
  for (const char* n : {ctl::Main::btnProcess, ctl::Main::btnSoundOptions, ctl::Main::btnViewPRJdata,
                        ctl::Main::chkUpdatePRJfile, ctl::Main::btnBackUpProject, ctl::Main::btnRestoreBackUp,
                        ctl::Main::frameSCNFileOptions, ctl::Main::frameProjectFileOptions, ctl::Main::chkViewChanges})
    EXPECT_FALSE(f.Enabled(n)) << n;
  EXPECT_EQ(f.ListCount(ctl::Main::lstSCNdata2), 0);
  EXPECT_TRUE(s.MainWindowReady);
}

TEST(ResetMainWindow, ClearsTheProjectStateButKeepsThePathsTheNextOpenOverwrites) {
  AppState s;
  s.ProjectName = "Dune";
  s.ProjectFolder = "C:\\Tracks\\Dune";
  s.SCNfileFull = "C:\\Tracks\\Dune\\Dune.scn";
  s.INIfileFull = "C:\\Tracks\\Dune\\Dune.ini";
  s.TempSCNfull = "C:\\Tracks\\Dune\\xyz123abc987def654.scn";
  s.ChangeLogFull = "C:\\Tracks\\Dune\\Dune_Changes.txt";
  s.EventType = 2;
  s.NumberOfStaticModels = 9;
  s.ProcessingError = true;
  s.BackUpCount = 3;
  s.PRJfileFull = "C:\\Tracks\\Dune\\Dune.prj";
  s.TDFfileFull = "C:\\Tracks\\Dune\\Dune.tdf";
  s.TRNfileFull = "C:\\Tracks\\Dune\\Dune.trn";
  s.BackUpBaseName = "C:\\Tracks\\Dune\\Dune_Bak";
  s.SoundINIfull = "C:\\Tracks\\Dune\\Dune_Sound.ini";
  ValueFormView f{forms::kMain};
  ResetMainWindow(s, f);

  EXPECT_EQ(s.ProjectName, "");
  EXPECT_EQ(s.ProjectFolder, "");
  EXPECT_EQ(s.SCNfileFull, "");
  EXPECT_EQ(s.INIfileFull, "");
  EXPECT_EQ(s.TempSCNfull, "");
  EXPECT_EQ(s.ChangeLogFull, "");
  EXPECT_EQ(s.EventType, 0);
  EXPECT_EQ(s.NumberOfStaticModels, 0);
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_EQ(s.BackUpCount, 0);
  EXPECT_EQ(s.PRJfileFull, "C:\\Tracks\\Dune\\Dune.prj");
  EXPECT_EQ(s.TDFfileFull, "C:\\Tracks\\Dune\\Dune.tdf");
  EXPECT_EQ(s.TRNfileFull, "C:\\Tracks\\Dune\\Dune.trn");
  EXPECT_EQ(s.BackUpBaseName, "C:\\Tracks\\Dune\\Dune_Bak");
  EXPECT_EQ(s.SoundINIfull, "C:\\Tracks\\Dune\\Dune_Sound.ini");
}

TEST(ResetMainWindow, ValueChangesDuringTheResetSeeTheWindowNotReady) {
  AppState s;
  ValueFormView f{forms::kMain};
  OpenProjectLook(f);
  int changes = 0, changesWhileReady = 0;
  f.onChange = [&](const std::string&) {
    ++changes;
    if (s.MainWindowReady) ++changesWhileReady;
  };
  ResetMainWindow(s, f);
  EXPECT_GT(changes, 10) << "the reset changes values, which raises change events";
  EXPECT_EQ(changesWhileReady, 0);
}

}  // namespace
