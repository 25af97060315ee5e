// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/OptionSwitches.h"

#include "controls/Main.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "project/EventTypes.h"
#include "project/LeadingNumber.h"
#include "project/SunDirection.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

void EnableGroup(FormView& f, const ColourGroup& g, bool enabled) {
  for (const auto* editors : {g.mask, g.slider, g.scroll})
    for (int ch = 0; ch < 3; ++ch) f.SetEnabled(editors[ch], enabled);
}

// Fog or sun colour switch: unticked, the editors are locked and show the SCN file's colour.
void ColourSwitch(const AppState& s, FormView& f, const std::string& box, const ColourGroup& g, const char* section) {
  if (f.Value(box) == 1) {
    EnableGroup(f, g, true);
    return;
  }
  EnableGroup(f, g, false);
  const std::string rgb = GetINIString(section, "ColorRGB", s.SCNfileFull);
  ShowColourBoxes(f, g, rgb);
  for (int i = 0; i < 3; ++i) {
    const int v = ColourValue(LeadingNumber(GetElement(rgb, ",", i)));
    f.SetValue(g.slider[i], v);
    f.SetValue(g.scroll[i], v);
  }
  RecolourSwatch(f, g);
}

void AmbientSwitch(const AppState& s, FormView& f) {
  const bool on = f.Value(ctl::Main::chkModifyAmbientColor) == 1;
  f.SetEnabled(ctl::Main::mskAmbientColor, on);
  f.SetEnabled(ctl::Main::vscrlAmbientColor, on);
  if (on) return;
  const std::string rgb = GetINIString("Light1", "ColorRGB", s.SCNfileFull);
  f.SetText(ctl::Main::mskAmbientColor, ColourValueText(LeadingNumber(GetElement(rgb, ",", 0))));
  f.SetValue(ctl::Main::vscrlAmbientColor, ColourTextValue(f.Text(ctl::Main::mskAmbientColor)));
}

void SunLocationSwitch(const AppState& s, FormView& f) {
  const bool on = f.Value(ctl::Main::chkModifySunLocation) == 1;
  f.SetEnabled(ctl::Main::mskHeading, on);
  f.SetEnabled(ctl::Main::mskPitch, on);
  if (on) return;
  const std::string target = GetINIString("Light2", "TargetPosition", s.SCNfileFull);
  if (target.empty()) {
    MsgBox("Error reading Sun Location(Light2) in SCN file.", MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
    return;
  }
  // The pitch is capped silently here; the warning belongs to opening the project.
  const SunDirection d = SunDirectionFromTarget(target, s.PI);
  f.SetText(ctl::Main::mskHeading, CStr(d.heading));
  f.SetText(ctl::Main::mskPitch, CStr(d.pitch));
}

void CubeSwitch(const AppState& s, FormView& f) {
  const bool on = f.Value(ctl::Main::chkAddCubeFile) > 0;  // ticked or greyed
  for (const char* c : {ctl::Main::txtCubeFile, ctl::Main::comboCubeFile, ctl::Main::btnBrowseCubeFile})
    f.SetEnabled(c, on);
  if (on) return;
  const std::string cube = GetINIString("Environment", "CubeFile", s.SCNfileFull);
  f.SetText(ctl::Main::txtCubeFile, cube);
  f.SetText(ctl::Main::comboCubeFile, cube);
}

// On a Supercross track the start gate and the 30sec Man come together; elsewhere the start gate
// needs the track's ENV file copied by hand, which the user is told.
void AnimationBox(const AppState& s, FormView& f, const std::string& box) {
  const std::string other = box == ctl::Main::chkAdd30secMan ? ctl::Main::chkAddStartGate : ctl::Main::chkAdd30secMan;
  if (s.EventType == kEventSupercross) {
    f.SetValue(other, f.Value(box));
    return;
  }
  if (box == ctl::Main::chkAddStartGate && f.Value(box) == 1)
    MsgBox(std::string("WARNING: The Start Gate only appears on Supercross tracks.") +
               " You will need to copy the ENV file to your \\Zodirezi\\SX folder for this to work.",
           MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
}

}  // namespace

void ShowColourBoxes(FormView& f, const ColourGroup& g, const std::string& rgb) {
  for (int i = 0; i < 3; ++i) f.SetText(g.mask[i], ColourValueText(LeadingNumber(GetElement(rgb, ",", i))));
}

bool OptionSwitchClicked(const AppState& s, FormView& f, const std::string& c) {
  if (c != ctl::Main::chkModifyFogColor && c != ctl::Main::chkModifySunColor && c != ctl::Main::chkModifyAmbientColor &&
      c != ctl::Main::chkModifySunLocation && c != ctl::Main::chkAddCubeFile && c != ctl::Main::chkAdd30secMan &&
      c != ctl::Main::chkAddStartGate)
    return false;
  if (!s.MainWindowReady) return true;
  try {
    if (c == ctl::Main::chkModifyFogColor)
      ColourSwitch(s, f, c, kFogColour, "Fog");
    else if (c == ctl::Main::chkModifySunColor)
      ColourSwitch(s, f, c, kSunColour, "Light2");
    else if (c == ctl::Main::chkModifyAmbientColor)
      AmbientSwitch(s, f);
    else if (c == ctl::Main::chkModifySunLocation)
      SunLocationSwitch(s, f);
    else if (c == ctl::Main::chkAddCubeFile)
      CubeSwitch(s, f);
    else
      AnimationBox(s, f, c);
  } catch (...) {
    MsgBox(UnexpectedErrorText(c + "_Click", CurrentError()));
  }
  return true;
}

}  // namespace vpm
