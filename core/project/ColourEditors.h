// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour editors of the main window. Each fog and sun colour channel has three editors that
// always show the same value (a three-digit masked box, a slider and a scroll bar whose top is
// 255), and each group has a swatch; the ambient light has one channel without a slider and a
// grey swatch. The editors act on every change, also while the window is being reset.
#include <string>

#include "app/FormView.h"

namespace vpm {

/// One colour group's controls: the three editors of each channel (red, green, blue) and the
/// group's swatch.
struct ColourGroup {
  const char* mask[3];    ///< the masked boxes, mskColorRGB_Red ..
  const char* slider[3];  ///< the sliders, sldColorRGB_Red ..
  const char* scroll[3];  ///< the scroll bars, vscrlColorRGB_Red ..
  const char* swatch;     ///< lblShowColor
};
extern const ColourGroup kFogColour;
extern const ColourGroup kSunColour;

/// A colour number read from a file as the editors can hold it: the whole number (halves to even)
/// clamped to 0..255, since the boxes hold three digits and no sign (300 -> 255, -5 -> 0,
/// 12.5 -> 12, NaN -> 0).
int ColourValue(double value);
/// ColourValue as the box's text.
std::string ColourValueText(double value);
/// The whole-number value of a colour box's text, clamped to 0..255 (the sliders' range).
int ColourTextValue(const std::string& text);

/// Recolours the group's swatch from its three scroll bars.
void RecolourSwatch(FormView& main, const ColourGroup& group);

/// Runs the change rule of a colour editor (masked box, slider or scroll bar of a fog or sun
/// channel, `mskAmbientColor`, `vscrlAmbientColor`). Returns false for any other control.
bool ColourEditorChanged(FormView& main, const std::string& control);

}  // namespace vpm
