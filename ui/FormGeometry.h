// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form placement in twips (15 twips per pixel, kTwipsPerPixel; Qt scales pixels for high-dpi
// screens).
class QWidget;

namespace vpm::ui {

/// Centres a top-level form on its screen, horizontally then vertically, with the classic
/// twip arithmetic (the screen and the form's outer size in twips = pixels x 15). When that
/// arithmetic overflows (a screen wider or taller than 32767 twips) the position is left as it is.
void CenterOnScreen(QWidget* form);

/// A fixed-size form's title bar: its title, a close box and, for the main window (`minimize`), a
/// minimize box; no maximize box, which could do nothing for it.
void FixedSizeFrame(QWidget& form, bool minimize);

/// Places a top-level form's top-left corner at the given twips from its screen's top-left corner.
void PlaceAtTwips(QWidget& form, int leftTwips, int topTwips);

}  // namespace vpm::ui
