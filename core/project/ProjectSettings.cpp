// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectSettings.h"

#include <string>

#include "controls/Main.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "project/ColourEditors.h"
#include "project/EventTypes.h"
#include "project/LeadingNumber.h"
#include "project/OptionSwitches.h"
#include "project/ReadOnlyFiles.h"
#include "project/SunDirection.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

const char* const kTempBase = "xyz123abc987def654";

void Warn(const AppState& s, const std::string& text) {
  MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
}

void Enable(FormView& f, std::initializer_list<const char*> names) {
  for (const char* n : names) f.SetEnabled(n, true);
}

void SkyCube(const AppState& s, FormView& f) {
  if (s.EventType <= kEventUnknown) {
    f.SetEnabled(ctl::Main::chkAddCubeFile, false);
    return;
  }
  const std::string cube = GetINIString("Environment", "CubeFile", s.SCNfileFull);
  // A Supercross track is indoors and may have no sky cube.
  if (cube.empty() && s.EventType != kEventSupercross) {
    Warn(s, "Error reading CubeFile in SCN file.");
    return;
  }
  f.SetEnabled(ctl::Main::txtCubeFile, false);
  f.SetEnabled(ctl::Main::comboCubeFile, false);
  f.SetText(ctl::Main::txtCubeFile, cube);
  f.SetText(ctl::Main::comboCubeFile, cube);
  f.SetEnabled(ctl::Main::btnBrowseCubeFile, false);
  f.SetValue(ctl::Main::chkAddCubeFile, 0);
  f.SetEnabled(ctl::Main::chkAddCubeFile, true);
}

void Colours(const AppState& s, FormView& f) {
  std::string v = GetINIString("Fog", "ColorRGB", s.SCNfileFull);
  if (!v.empty()) {
    ShowColourBoxes(f, kFogColour, v);
    Enable(f, {ctl::Main::lblR, ctl::Main::lblG, ctl::Main::lblB, ctl::Main::lblFogColor, ctl::Main::lblSampleFogColor,
               ctl::Main::lblShowColor});
  } else {
    Warn(s, "Error reading Fog color in SCN file.");
  }

  v = GetINIString("Light1", "ColorRGB", s.SCNfileFull);
  if (!v.empty()) {
    f.SetText(ctl::Main::mskAmbientColor, ColourValueText(LeadingNumber(GetElement(v, ",", 0))));
    Enable(f, {ctl::Main::lblAmbientColor, ctl::Main::lblShowAmbientColor});
  } else {
    Warn(s, "Error reading Ambient Color(Light1) in SCN file.");
  }

  v = GetINIString("Light2", "ColorRGB", s.SCNfileFull);
  if (!v.empty()) {
    ShowColourBoxes(f, kSunColour, v);
    Enable(f, {ctl::Main::lblSunR, ctl::Main::lblSunG, ctl::Main::lblSunB, ctl::Main::lblSunColor,
               ctl::Main::lblSampleSunColor, ctl::Main::lblShowSunColor});
  } else {
    Warn(s, "Error reading Sun Color(Light2) in SCN file.");
  }
}

void SunPosition(const AppState& s, FormView& f) {
  const std::string target = GetINIString("Light2", "TargetPosition", s.SCNfileFull);
  if (target.empty()) {
    Warn(s, "Error reading Sun Location(Light2) in SCN file.");
    return;
  }
  const SunDirection d = SunDirectionFromTarget(target, s.PI);
  if (d.pitchCapped) Warn(s, "Velloran 90 degree Pitch bug detected.  Correcting to 89.9 degrees");
  f.SetEnabled(ctl::Main::lblHeading, true);
  f.SetText(ctl::Main::mskHeading, CStr(d.heading));
  f.SetEnabled(ctl::Main::lblPitch, true);
  f.SetText(ctl::Main::mskPitch, CStr(d.pitch));
}

void Crowd(const AppState& s, FormView& f) {
  const std::string v = UCase(GetINIString("Sounds", "CrowdPresent", s.SCNfileFull));
  if (v == "T")
    f.SetValue(ctl::Main::chkEnableCrowdSounds, 1);
  else if (v == "F")
    f.SetValue(ctl::Main::chkEnableCrowdSounds, 0);
  else
    Warn(s, "Error reading CrowdPresent in SCN file.");
}

void Attributes(AppState& s, FormView& f) {
  ShowReadOnlyBox(f, ctl::Main::chkPRJfileReadOnly, s.PRJfileFull);
  ShowReadOnlyBox(f, ctl::Main::chkINIfileReadOnly, s.INIfileFull);
  ShowReadOnlyBox(f, ctl::Main::chkSCNfileReadOnly, s.SCNfileFull);

  const std::string base = s.ProjectFolder + "\\" + s.ProjectName;
  if (platform::FileExists(base + ".tdf")) {
    s.TDFfileFull = base + ".tdf";
    ShowReadOnlyBox(f, ctl::Main::chkTDFfileReadOnly, s.TDFfileFull);
  } else {
    f.SetValue(ctl::Main::chkTDFfileReadOnly, 0);
    f.SetEnabled(ctl::Main::chkTDFfileReadOnly, false);
  }
  if (platform::FileExists(base + ".trn")) {
    s.TRNfileFull = base + ".trn";
    ShowReadOnlyBox(f, ctl::Main::chkTRNfileReadOnly, s.TRNfileFull);
  } else {
    f.SetValue(ctl::Main::chkTRNfileReadOnly, 0);
    f.SetEnabled(ctl::Main::chkTRNfileReadOnly, false);
  }
}

}  // namespace

void SetProjectPaths(AppState& s) {
  const std::string folder = s.ProjectFolder + "\\";
  const std::string& p = s.ProjectName;
  s.BackUpBaseName = folder + p + "_Bak";
  s.SoundINIfull = folder + p + "_Sound.ini";
  s.TempINIfull = folder + kTempBase + ".ini";
  s.TempSCNfull = folder + kTempBase + ".scn";
  s.TempSCNheaderFull = folder + kTempBase + "Header.scn";
  s.TempSCNmodelsFull = folder + kTempBase + "Models.scn";
  s.TempTextFull = folder + kTempBase + "Temp.txt";
  s.TempModelSectionsFull = folder + kTempBase + "ModelSections.txt";
  s.ObjectTGAfolder = folder + p + "_ObjectTGA";
  s.UserModelsINIfull = s.ObjectTGAfolder + "\\VPM_UserModels.ini";
  s.PALfileName = p + ".pal";
  s.PALfileFull = s.ObjectTGAfolder + "\\" + s.PALfileName;
  s.CMPfileName = p + ".cmp";
  s.CMPfileFull = s.ObjectTGAfolder + "\\" + s.CMPfileName;
  s.TEXfileName = p + ".tex";
  s.TEXfileFull = s.ObjectTGAfolder + "\\" + s.TEXfileName;
  s.ChangeLogFull = folder + p + "_Changes.txt";
}

void GetProjectFileInfo(AppState& s, FormView& f) {
  try {
    SkyCube(s, f);
    Colours(s, f);
    SunPosition(s, f);
    Crowd(s, f);
    Attributes(s, f);
  } catch (...) {
    MsgBox(UnexpectedErrorText("GetProjectFileInfo", CurrentError()));
  }
  // The paths are set even after an error, so the sound check, the backup count and processing
  // never work on the paths of the project opened before.
  SetProjectPaths(s);
}

}  // namespace vpm
