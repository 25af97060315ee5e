#include "app/MainWindowReset.h"

#include <initializer_list>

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

// One colour group: three masked boxes, sliders and scroll bars, the labels, the swatch.
void ResetColourGroup(FormView& f, const char* prefixMsk, const char* prefixSld, const char* prefixVscrl,
                      std::initializer_list<const char*> labels) {
  for (const char* channel : {"Red", "Green", "Blue"}) f.SetEnabled(std::string(prefixMsk) + channel, false);
  for (const char* channel : {"Red", "Green", "Blue"}) f.SetEnabled(std::string(prefixSld) + channel, false);
  for (const char* channel : {"Red", "Green", "Blue"}) f.SetEnabled(std::string(prefixVscrl) + channel, false);
  for (const char* channel : {"Red", "Green", "Blue"}) f.SetValue(std::string(prefixSld) + channel, 0);
  for (const char* channel : {"Red", "Green", "Blue"}) f.SetValue(std::string(prefixVscrl) + channel, 0);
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

  f.SetText("txtProjectFilePath", "");
  Disable(f, {"txtProjectFilePath", "frameSourceProjectInfo", "frameSCNFileOptions", "lblDispEventType", "lblEventType"});
  f.SetCaption("lblEventType", "");
  Disable(f, {"lblDispCubeFile"});
  f.SetText("txtCubeFile", "");
  f.SetText("comboCubeFile", "");
  Disable(f, {"btnBrowseCubeFile", "chkAddCubeFile", "lblNumOfSLTFiles", "lblSLTcount"});
  f.SetCaption("lblSLTcount", "");
  Disable(f, {"btnProcess", "chkViewChanges", "chkProcessTextures"});
  f.SetValue("chkProcessTextures", 1);
  for (const char* n : {"lblSceneName", "lblNumberOfStaticModels", "lblTotalFileSets"}) {
    f.SetEnabled(n, false);
    f.SetCaption(n, "");
  }
  Disable(f, {"lblDispSceneName", "lblDispNumberOfStaticModels", "lblDispTotalFileSets"});

  ResetColourGroup(f, "mskColorRGB_", "sldColorRGB_", "vscrlColorRGB_",
                   {"lblR", "lblG", "lblB", "lblFogColor", "lblSampleFogColor", "lblShowColor"});
  DisableUntick(f, {"chkModifyFogColor"});

  Disable(f, {"lblAmbientColor", "lblShowAmbientColor"});
  DisableUntick(f, {"chkModifyAmbientColor"});
  Disable(f, {"mskAmbientColor", "vscrlAmbientColor"});
  f.SetValue("vscrlAmbientColor", 0);
  f.SetText("mskAmbientColor", "");

  DisableUntick(f, {"chkModifySunLocation"});
  Disable(f, {"lblHeading", "mskHeading"});
  f.SetText("mskHeading", "");
  Disable(f, {"lblPitch", "mskPitch"});
  f.SetText("mskPitch", "");

  ResetColourGroup(f, "mskSunColorRGB_", "sldSunColorRGB_", "vscrlSunColorRGB_",
                   {"lblSunR", "lblSunG", "lblSunB", "lblSunColor", "lblSampleSunColor", "lblShowSunColor"});
  DisableUntick(f, {"chkModifySunColor", "chkEnableCrowdSounds"});

  for (const char* n : {"mskColorRGB_Red", "mskColorRGB_Green", "mskColorRGB_Blue", "mskSunColorRGB_Red",
                        "mskSunColorRGB_Green", "mskSunColorRGB_Blue"})
    f.SetText(n, "");
  for (const char* n : {"lblShowColor", "lblShowSunColor", "lblShowAmbientColor"}) f.SetBackColor(n, RGB(128, 128, 128));

  Disable(f, {"frameProjectFileOptions", "lblFileAttributes"});
  DisableUntick(f, {"chkPRJfileReadOnly", "chkINIfileReadOnly", "chkSCNfileReadOnly", "chkTDFfileReadOnly",
                    "chkTRNfileReadOnly"});
  Disable(f, {"btnBackUpProject", "btnRestoreBackUp", "lblNumberOfBackUps", "lblBackUpTotal"});
  f.SetCaption("lblBackUpTotal", "");
  s.BackUpCount = 0;

  Disable(f, {"btnSoundOptions"});
  DisableUntick(f, {"chkHiDefTrack", "chkAdd30secMan", "chkAddStartGate"});
  Disable(f, {"btnViewPRJdata", "chkUpdatePRJfile"});

  for (const char* n : {"lstSCNdata1", "lstSCNdata2", "lstSCNdata3"}) f.ClearList(n);

  s.MainWindowReady = true;
}

}  // namespace vpm
