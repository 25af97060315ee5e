// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up benchmark: a minimal Qt Widgets program that shows one empty
// window and ends as soon as it is shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(609, 538);
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return QApplication::exec();
}
