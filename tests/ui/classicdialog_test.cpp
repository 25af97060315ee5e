// The dialogs' keyboard and close-box behaviour, and the makecmp runner window's timers.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>

#include "forms/frmBackUpProject.h"
#include "forms/frmRunMakeCmp.h"
#include "forms/frmView3X3CoordinateMap.h"

namespace {

TEST(ClassicDialog, EscapePressesTheCancelButton) {
  frmBackUpProject dialog;
  int cancels = 0;
  QObject::connect(dialog.findChild<QPushButton*>("CancelButton"), &QPushButton::clicked, [&] { ++cancels; });
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(cancels, 1);
  // The button's handler decides about hiding; Escape alone does not hide the dialog.
  EXPECT_TRUE(dialog.isVisible());
}

TEST(ClassicDialog, EscapeDoesNothingWithoutACancelButton) {
  frmView3X3CoordinateMap map;
  map.show();
  QTest::keyClick(&map, Qt::Key_Escape);
  EXPECT_TRUE(map.isVisible());
}

TEST(ClassicDialog, TheCloseBoxHidesWithoutPressingCancel) {
  frmBackUpProject dialog;
  int cancels = 0;
  QObject::connect(dialog.findChild<QPushButton*>("CancelButton"), &QPushButton::clicked, [&] { ++cancels; });
  dialog.show();
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  QCoreApplication::sendEvent(&dialog, &close);
  EXPECT_TRUE(close.isAccepted());
  dialog.hide();  // what accepting the close does
  EXPECT_EQ(cancels, 0);
}

TEST(RunMakeCmpWindow, HidingTheWindowStopsBothTimers) {
  frmRunMakeCmp runner;
  QTimer* timer1 = runner.findChild<QTimer*>("Timer1");
  QTimer* timer2 = runner.findChild<QTimer*>("Timer2");
  ASSERT_NE(timer1, nullptr);
  ASSERT_NE(timer2, nullptr);
  EXPECT_EQ(timer1->interval(), 1000);
  EXPECT_EQ(timer2->interval(), 45000);
  EXPECT_FALSE(timer1->isActive());
  EXPECT_FALSE(timer2->isActive());

  runner.show();
  // 1000 twips from the screen's left and top edges.
  const QRect screen = runner.screen()->geometry();
  EXPECT_EQ(runner.frameGeometry().topLeft() - screen.topLeft(), QPoint(67, 67));

  timer1->start();
  timer2->start();
  runner.hide();
  EXPECT_FALSE(timer1->isActive());
  EXPECT_FALSE(timer2->isActive());
}

}  // namespace
