// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedPitchFont.h"

#include <QStringList>

namespace vpm::ui {

QFont FixedPitchFont(int pointSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                    QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(pointSize);
  return font;
}

}  // namespace vpm::ui
