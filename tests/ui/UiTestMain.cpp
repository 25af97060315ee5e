// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for the UI tests: one QApplication on the offscreen platform, Fusion style, and the
// locale set up as the program's own start-up does: Qt's default locale is the C locale, while
// the C library takes the user's locale from the environment (QApplication sets it), so a run
// under LC_ALL=de_DE.UTF-8 shows whether anything still follows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/PrivateHome.h"

int main(int argc, char** argv) {
  vpm::test::EnsurePrivateHome();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  if (const char* expected = std::getenv("VPM_TEST_DECIMAL_POINT")) {
    const char* point = std::localeconv()->decimal_point;
    if (std::strcmp(point, expected) != 0) {
      std::fprintf(stderr, "The locale %s is not installed (decimal point \"%s\", expected \"%s\")\n",
                   std::getenv("LC_ALL"), point, expected);
      return 1;
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
