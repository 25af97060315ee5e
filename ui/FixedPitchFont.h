// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed-pitch font of the lists and text fields that line values up in columns.
#include <QFont>

namespace vpm::ui {

/// "Courier New" at the given point size, falling back to another fixed-pitch font (Liberation
/// Mono, DejaVu Sans Mono, the desktop's monospace font) where Courier New is not installed.
QFont FixedPitchFont(int pointSize);

}  // namespace vpm::ui
