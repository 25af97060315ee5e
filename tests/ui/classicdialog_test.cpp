// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs' keyboard and close-box behaviour, and the makecmp runner window's timers.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>

#include "WrapAnywhereLabel.h"
#include "controls/BackUpProject.h"
#include "controls/RunMakeCmp.h"
#include "forms/frmBackUpProject.h"
#include "forms/frmRunMakeCmp.h"
#include "forms/frmView3X3CoordinateMap.h"

namespace {

TEST(ClassicDialog, EscapePressesTheCancelButton) {
  frmBackUpProject dialog;
  int cancels = 0;
  QObject::connect(dialog.findChild<QPushButton*>(vpm::ctl::BackUpProject::CancelButton), &QPushButton::clicked,
                   [&] { ++cancels; });
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(cancels, 1);
  // The button's handler decides about hiding; Escape alone does not hide the dialog.
  EXPECT_TRUE(dialog.isVisible());
}

TEST(ClassicDialog, EscapeClosesADialogWithoutACancelButtonAsItsCloseBoxDoes) {
  frmView3X3CoordinateMap map;
  int closes = 0;
  struct CloseCounter : QObject {
    int* n;
    explicit CloseCounter(int* count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Close) ++*n;
      return false;
    }
  } counter(&closes);
  map.installEventFilter(&counter);
  map.show();
  QTest::keyClick(&map, Qt::Key_Escape);
  EXPECT_EQ(closes, 1) << "the close goes through the window's close event, as the close box's does";
  EXPECT_FALSE(map.isVisible());
}

TEST(ClassicDialog, EscapeLeavesAHiddenOrDisabledCancelButtonAlone) {
  frmBackUpProject dialog;
  auto* cancel = dialog.findChild<QPushButton*>(vpm::ctl::BackUpProject::CancelButton);
  int cancels = 0;
  QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
  dialog.show();
  cancel->setEnabled(false);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(cancels, 0);
  EXPECT_TRUE(dialog.isVisible()) << "a dialog with a Cancel button is not closed past it";
}

TEST(ClassicDialog, TheCloseBoxHidesWithoutPressingCancel) {
  frmBackUpProject dialog;
  int cancels = 0;
  QObject::connect(dialog.findChild<QPushButton*>(vpm::ctl::BackUpProject::CancelButton), &QPushButton::clicked,
                   [&] { ++cancels; });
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
  QTimer* timer1 = runner.findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer1);
  QTimer* timer2 = runner.findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer2);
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

TEST(RunMakeCmpWindow, LabelsStayReadableWhileTheWindowIsDisabled) {
  frmRunMakeCmp runner;
  auto* status = runner.findChild<QLabel*>(vpm::ctl::RunMakeCmp::lblStatus);
  ASSERT_NE(status, nullptr);
  status->setText("Processing:\r\nZ:\\home\\ann\\Tracks\\Dune");
  runner.show();
  for (QLabel* label : runner.findChildren<QLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    runner.setEnabled(true);
    const QImage enabled = label->grab().toImage();
    runner.setEnabled(false);
    ASSERT_FALSE(label->isEnabled());
    EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText),
              label->palette().color(QPalette::Active, QPalette::WindowText));
    EXPECT_EQ(label->grab().toImage(), enabled) << "the disabled window draws its labels as the enabled one does";
  }
}

TEST(RunMakeCmpWindow, TheStatusShowsTheWholeJobPath) {
  frmRunMakeCmp runner;
  auto* status = runner.findChild<QLabel*>(vpm::ctl::RunMakeCmp::lblStatus);
  ASSERT_NE(status, nullptr);
  // A long job path without a blank to wrap at.
  const QString path =
      "Z:\\home\\annemarie\\Games\\Motocross\\Velloran\\Projects\\Supercross2024"
      "\\DesertValleyFinalRevision\\DesertValleyFinalRevision_ObjectTGA\\VPM_UserModels.ini";
  status->setText("Processing:\r\n" + path);
  runner.show();
  runner.setEnabled(false);

  const QStringList lines = vpm::ui::WrappedLines(*status);
  ASSERT_GE(lines.size(), 3) << "the path is wrapped, not cut at the label's edge";
  EXPECT_EQ(lines.first(), "Processing:");
  EXPECT_EQ(lines.mid(1).join(QString()), path);
  // Each name of the path is shorter than a line: the lines break after a "\", never inside a name.
  for (const QString& line : lines.mid(1, lines.size() - 2)) EXPECT_TRUE(line.endsWith('\\')) << line.toStdString();
  const QFontMetrics fm(status->font());
  const QRect area = status->contentsRect();
  EXPECT_LE(lines.size() * fm.lineSpacing(), area.height()) << "every line fits the label's height";
  for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), area.width()) << line.toStdString();

  // And the label paints them: the band of the last line holds text.
  const QImage image = status->grab().toImage();
  const QColor text = status->palette().color(QPalette::Active, QPalette::WindowText);
  const int top = area.top() + (lines.size() - 1) * fm.lineSpacing();
  int inked = 0;
  for (int y = top; y < top + fm.height() && y < image.height(); ++y)
    for (int x = area.left(); x < area.right(); ++x)
      if (qGray(image.pixel(x, y)) < qGray(text.rgb()) + 60) ++inked;
  EXPECT_GT(inked, 20);
}

}  // namespace
