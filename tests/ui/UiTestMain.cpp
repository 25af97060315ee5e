// Test main for the UI tests: one QApplication on the offscreen platform, Fusion style, C locale.
#include <QApplication>
#include <QLocale>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include "support/PrivateHome.h"

int main(int argc, char** argv) {
  vpm::test::EnsurePrivateHome();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
