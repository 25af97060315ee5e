// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindowReset.h"

#include <array>
#include <initializer_list>

#include "controls/Main.h"

namespace vpm {
namespace {

void Disable(FormView& f, std::initializer_list<const char*> names) {
  for (const char* n : names) f.SetEnabled(n, false);
}

// Disables a check box and unticks it.
void DisableUntick(FormView& f, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    f.SetEnabled(n, false);
    f.SetValue(n, 0);
  }
}

// One colour group: three masked boxes, sliders and scroll bars (red, green, blue), the labels,
// the swatch.
using Channels = std::array<const char*, 3>;
void ResetColourGroup(FormView& f, const Channels& masks, const Channels& sliders, const Channels& scrolls,
                      std::initializer_list<const char*> labels) {
  for (const Channels* editors : {&masks, &sliders, &scrolls})
    for (const char* n : *editors) f.SetEnabled(n, false);
  for (const char* n : sliders) f.SetValue(n, 0);
  for (const char* n : scrolls) f.SetValue(n, 0);
  Disable(f, labels);
}

}  // namespace

void ResetMainWindow(AppState& s, FormView& f) {
  s.MainWindowReady = false;
  s.ProcessingError = false;

  for (std::string* v : {&s.ProjectName, &s.ProjectFolder, &s.INIfileName, &s.INIfileFull, &s.SCNfileName,
                         &s.SCNfileFull, &s.ChangeLogFull, &s.TempTextFull, &s.TempINIfull, &s.TempModelSectionsFull,
                         &s.TempSCNfull, &s.TempSCNheaderFull, &s.TempSCNmodelsFull})
    v->clear();
  s.EventType = 0;
  s.NumberOfStaticModels = 0;

  f.SetText(ctl::Main::txtProjectFilePath, "");
  Disable(f, {ctl::Main::txtProjectFilePath, ctl::Main::frameSourceProjectInfo, ctl::Main::frameSCNFileOptions,
              ctl::Main::lblDispEventType, ctl::Main::lblEventType});
  f.SetCaption(ctl::Main::lblEventType, "");
  Disable(f, {ctl::Main::lblDispCubeFile});
  f.SetText(ctl::Main::txtCubeFile, "");
  f.SetText(ctl::Main::comboCubeFile, "");
  // The sky-cube box is unticked with the other option boxes: ticked, it would ask the next
  // project for a sky cube the user never chose for it.
  DisableUntick(f, {ctl::Main::chkAddCubeFile});
  Disable(f, {ctl::Main::btnBrowseCubeFile, ctl::Main::lblNumOfSLTFiles, ctl::Main::lblSLTcount});
  f.SetCaption(ctl::Main::lblSLTcount, "");
  Disable(f, {ctl::Main::btnProcess, ctl::Main::chkViewChanges, ctl::Main::chkProcessTextures});
  f.SetValue(ctl::Main::chkProcessTextures, 1);
  for (const char* n : {ctl::Main::lblSceneName, ctl::Main::lblNumberOfStaticModels, ctl::Main::lblTotalFileSets}) {
    f.SetEnabled(n, false);
    f.SetCaption(n, "");
  }
  Disable(f, {ctl::Main::lblDispSceneName, ctl::Main::lblDispNumberOfStaticModels, ctl::Main::lblDispTotalFileSets});

  ResetColourGroup(f, {ctl::Main::mskColorRGB_Red, ctl::Main::mskColorRGB_Green, ctl::Main::mskColorRGB_Blue},
                   {ctl::Main::sldColorRGB_Red, ctl::Main::sldColorRGB_Green, ctl::Main::sldColorRGB_Blue},
                   {ctl::Main::vscrlColorRGB_Red, ctl::Main::vscrlColorRGB_Green, ctl::Main::vscrlColorRGB_Blue},
                   {ctl::Main::lblR, ctl::Main::lblG, ctl::Main::lblB, ctl::Main::lblFogColor,
                    ctl::Main::lblSampleFogColor, ctl::Main::lblShowColor});
  DisableUntick(f, {ctl::Main::chkModifyFogColor});

  Disable(f, {ctl::Main::lblAmbientColor, ctl::Main::lblShowAmbientColor});
  DisableUntick(f, {ctl::Main::chkModifyAmbientColor});
  Disable(f, {ctl::Main::mskAmbientColor, ctl::Main::vscrlAmbientColor});
  f.SetValue(ctl::Main::vscrlAmbientColor, 0);
  f.SetText(ctl::Main::mskAmbientColor, "");

  DisableUntick(f, {ctl::Main::chkModifySunLocation});
  Disable(f, {ctl::Main::lblHeading, ctl::Main::mskHeading});
  f.SetText(ctl::Main::mskHeading, "");
  Disable(f, {ctl::Main::lblPitch, ctl::Main::mskPitch});
  f.SetText(ctl::Main::mskPitch, "");

  ResetColourGroup(
      f, {ctl::Main::mskSunColorRGB_Red, ctl::Main::mskSunColorRGB_Green, ctl::Main::mskSunColorRGB_Blue},
      {ctl::Main::sldSunColorRGB_Red, ctl::Main::sldSunColorRGB_Green, ctl::Main::sldSunColorRGB_Blue},
      {ctl::Main::vscrlSunColorRGB_Red, ctl::Main::vscrlSunColorRGB_Green, ctl::Main::vscrlSunColorRGB_Blue},
      {ctl::Main::lblSunR, ctl::Main::lblSunG, ctl::Main::lblSunB, ctl::Main::lblSunColor, ctl::Main::lblSampleSunColor,
       ctl::Main::lblShowSunColor});
  DisableUntick(f, {ctl::Main::chkModifySunColor, ctl::Main::chkEnableCrowdSounds});

  for (const char* n : {ctl::Main::mskColorRGB_Red, ctl::Main::mskColorRGB_Green, ctl::Main::mskColorRGB_Blue,
                        ctl::Main::mskSunColorRGB_Red, ctl::Main::mskSunColorRGB_Green, ctl::Main::mskSunColorRGB_Blue})
    f.SetText(n, "");
  for (const char* n : {ctl::Main::lblShowColor, ctl::Main::lblShowSunColor, ctl::Main::lblShowAmbientColor})
    f.SetBackColor(n, RGB(128, 128, 128));

  Disable(f, {ctl::Main::frameProjectFileOptions, ctl::Main::lblFileAttributes});
  DisableUntick(f, {ctl::Main::chkPRJfileReadOnly, ctl::Main::chkINIfileReadOnly, ctl::Main::chkSCNfileReadOnly,
                    ctl::Main::chkTDFfileReadOnly, ctl::Main::chkTRNfileReadOnly});
  Disable(f, {ctl::Main::btnBackUpProject, ctl::Main::btnRestoreBackUp, ctl::Main::lblNumberOfBackUps,
              ctl::Main::lblBackUpTotal});
  f.SetCaption(ctl::Main::lblBackUpTotal, "");
  s.BackUpCount = 0;

  Disable(f, {ctl::Main::btnSoundOptions});
  DisableUntick(f, {ctl::Main::chkHiDefTrack, ctl::Main::chkAdd30secMan, ctl::Main::chkAddStartGate});
  Disable(f, {ctl::Main::btnViewPRJdata, ctl::Main::chkUpdatePRJfile});

  for (const char* n : {ctl::Main::lstSCNdata1, ctl::Main::lstSCNdata2, ctl::Main::lstSCNdata3}) f.ClearList(n);

  s.MainWindowReady = true;
}

}  // namespace vpm
