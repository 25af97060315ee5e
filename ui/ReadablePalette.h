// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours of disabled text that a person can still read: an unticked option's values are shown in
// disabled boxes, and the user needs to read them before deciding to change them.
#include <QColor>
#include <QPalette>

namespace vpm::ui {

/// Contrast ratio of two colours as the web's accessibility guidelines define it (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);

/// The palette with its disabled texts darkened (or, on a dark palette, lightened) only as far as
/// needed: labels, check boxes and buttons to at least 3:1 against their background, values in
/// boxes (Text on Base) to at least 4.5:1, each with a little to spare. Enabled colours are left
/// alone.
QPalette WithReadableDisabledText(QPalette palette);

}  // namespace vpm::ui
