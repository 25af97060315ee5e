// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadablePalette.h"

#include <algorithm>
#include <cmath>

namespace vpm::ui {
namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
  const QColor rgb = c.toRgb();
  return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

// Moves `text` away from `back` (towards black on a light background, white on a dark one) in small
// steps until the ratio is reached.
QColor Readable(QColor text, const QColor& back, double ratio) {
  const QColor goal = Luminance(back) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
  for (int step = 0; step < 64 && ContrastRatio(text, back) < ratio; ++step) {
    const auto toward = [](int from, int to) { return from + (to - from + (to > from ? 15 : -15)) / 16; };
    text = QColor(toward(text.red(), goal.red()), toward(text.green(), goal.green()), toward(text.blue(), goal.blue()),
                  text.alpha());
  }
  return text;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette WithReadableDisabledText(QPalette palette) {
  // 3:1 and 4.5:1 with a little to spare: thin antialiased strokes and a button's lighter
  // gradient show a little less than the colours' own contrast.
  constexpr double kLabels = 3.3, kValues = 4.8;
  const struct {
    QPalette::ColorRole text, back;
    double ratio;
  } pairs[] = {{QPalette::WindowText, QPalette::Window, kLabels},
               {QPalette::ButtonText, QPalette::Button, kLabels},
               {QPalette::Text, QPalette::Base, kValues}};
  for (const auto& p : pairs) {
    const QColor back = palette.color(QPalette::Disabled, p.back);
    palette.setColor(QPalette::Disabled, p.text, Readable(palette.color(QPalette::Disabled, p.text), back, p.ratio));
  }
  // A disabled box may be drawn on the window's colour rather than its own base.
  const QColor window = palette.color(QPalette::Disabled, QPalette::Window);
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   Readable(palette.color(QPalette::Disabled, QPalette::Text), window, kValues));
  return palette;
}

}  // namespace vpm::ui
