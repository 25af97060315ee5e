#pragma once
// The colour editors of the main window. Each fog and sun colour channel has three editors that
// always show the same value (a three-digit masked box, a slider and a scroll bar whose top is
// 255), and each group has a swatch; the ambient light has one channel without a slider and a
// grey swatch. The editors act on every change, also while the window is being reset.
#include <string>

#include "app/FormView.h"

namespace vpm {

/// One colour group's controls: the prefixes of its channel editors and its swatch.
struct ColourGroup {
  const char* mask;    ///< "mskColorRGB_" (+ "Red", "Green", "Blue")
  const char* slider;  ///< "sldColorRGB_"
  const char* scroll;  ///< "vscrlColorRGB_"
  const char* swatch;  ///< "lblShowColor"
};
extern const ColourGroup kFogColour;
extern const ColourGroup kSunColour;
/// The channel names in their order.
extern const char* const kChannels[3];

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
