// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppIdentity.h"

#include <QGuiApplication>

// The icons are compiled into the static UI library; a static library's resources must be
// registered by hand (outside any namespace).
static void InitIconResources() { Q_INIT_RESOURCE(vpm); }

namespace vpm::ui {

QIcon ApplicationIcon() {
  InitIconResources();
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) icon.addFile(QString(":/icons/%1.png").arg(size), QSize(size, size));
  return icon;
}

void SetApplicationIdentity() {
  QGuiApplication::setWindowIcon(ApplicationIcon());
  QGuiApplication::setDesktopFileName(kDesktopId);
}

}  // namespace vpm::ui
