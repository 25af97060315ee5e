#include "AppIdentity.h"

#include <QGuiApplication>

namespace vpm::ui {

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) icon.addFile(QString(":/icons/%1.png").arg(size), QSize(size, size));
  return icon;
}

void SetApplicationIdentity() {
  QGuiApplication::setWindowIcon(ApplicationIcon());
  QGuiApplication::setDesktopFileName(kDesktopId);
}

}  // namespace vpm::ui
