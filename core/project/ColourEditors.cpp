// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ColourEditors.h"

#include <cmath>

#include "controls/Main.h"
#include "project/LeadingNumber.h"
#include "runtime/Conversions.h"

namespace vpm {

using namespace ctl::Main;
const ColourGroup kFogColour = {{mskColorRGB_Red, mskColorRGB_Green, mskColorRGB_Blue},
                                {sldColorRGB_Red, sldColorRGB_Green, sldColorRGB_Blue},
                                {vscrlColorRGB_Red, vscrlColorRGB_Green, vscrlColorRGB_Blue},
                                lblShowColor};
const ColourGroup kSunColour = {{mskSunColorRGB_Red, mskSunColorRGB_Green, mskSunColorRGB_Blue},
                                {sldSunColorRGB_Red, sldSunColorRGB_Green, sldSunColorRGB_Blue},
                                {vscrlSunColorRGB_Red, vscrlSunColorRGB_Green, vscrlSunColorRGB_Blue},
                                lblShowSunColor};

namespace {

const char* const kAmbientBox = ctl::Main::mskAmbientColor;
const char* const kAmbientScroll = ctl::Main::vscrlAmbientColor;
const char* const kAmbientSwatch = ctl::Main::lblShowAmbientColor;

int Clamp255(double v) {
  if (!(v > 0)) return 0;  // negative, zero or not a number
  if (v >= 255) return 255;
  return static_cast<int>(RoundHalfEven(v));
}

// Which editor of which group a control is: returns the group (nullptr when none) and sets the
// editor's kind ('m', 's', 'v') and channel (0 red, 1 green, 2 blue).
const ColourGroup* FindEditor(const std::string& control, char& kind, int& channel) {
  for (const ColourGroup* g : {&kFogColour, &kSunColour}) {
    for (int ch = 0; ch < 3; ++ch) {
      if (control == g->mask[ch])
        kind = 'm';
      else if (control == g->slider[ch])
        kind = 's';
      else if (control == g->scroll[ch])
        kind = 'v';
      else
        continue;
      channel = ch;
      return g;
    }
  }
  return nullptr;
}

// A channel's masked box changed: more than 255 becomes "255"; a non-empty text moves the
// scroll bar and the slider and recolours the swatch. An empty box leaves them alone.
void ChannelTextChanged(FormView& f, const ColourGroup& g, int ch) {
  const std::string box = g.mask[ch];
  if (LeadingNumber(f.Text(box)) > 255) f.SetText(box, "255");
  const std::string text = f.Text(box);
  if (text.empty()) return;
  const int v = ColourTextValue(text);
  f.SetValue(g.scroll[ch], v);
  f.SetValue(g.slider[ch], v);
  RecolourSwatch(f, g);
}

void AmbientTextChanged(FormView& f) {
  if (LeadingNumber(f.Text(kAmbientBox)) > 255) f.SetText(kAmbientBox, "255");
  const std::string text = f.Text(kAmbientBox);
  if (text.empty()) return;
  f.SetValue(kAmbientScroll, ColourTextValue(text));
  const int v = f.Value(kAmbientScroll);
  f.SetBackColor(kAmbientSwatch, RGB(v, v, v));
}

}  // namespace

int ColourValue(double value) {
  return Clamp255(value);
}

std::string ColourValueText(double value) {
  return CStr(Clamp255(value));
}

int ColourTextValue(const std::string& text) {
  return Clamp255(LeadingNumber(text));
}

void RecolourSwatch(FormView& f, const ColourGroup& g) {
  f.SetBackColor(g.swatch, RGB(f.Value(g.scroll[0]), f.Value(g.scroll[1]), f.Value(g.scroll[2])));
}

bool ColourEditorChanged(FormView& f, const std::string& control) {
  if (control == kAmbientBox) {
    AmbientTextChanged(f);
    return true;
  }
  if (control == kAmbientScroll) {
    // The box takes the value; its own change rule recolours the swatch.
    f.SetText(kAmbientBox, CStr(f.Value(kAmbientScroll)));
    return true;
  }
  char kind = 0;
  int ch = 0;
  const ColourGroup* g = FindEditor(control, kind, ch);
  if (!g) return false;
  if (kind == 'm') {
    ChannelTextChanged(f, *g, ch);
  } else if (kind == 's') {
    const int v = f.Value(control);
    f.SetText(g->mask[ch], CStr(v));
    f.SetValue(g->scroll[ch], v);
    RecolourSwatch(f, *g);
  } else {
    const int v = f.Value(control);
    f.SetText(g->mask[ch], CStr(v));
    f.SetValue(g->slider[ch], v);
    RecolourSwatch(f, *g);
  }
  return true;
}

}  // namespace vpm
