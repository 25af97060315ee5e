// SPDX-License-Identifier: GPL-3.0-or-later
// The colour scroll bars count upwards: 255 at the top, and every "up" gesture raises the value.
#include "UpRaisesScrollBar.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

namespace {

class UpRaisesScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar.setRange(0, 255);
    bar.resize(16, 120);
    vpm::ui::MakeUpRaise(bar);
    bar.setValue(100);
    bar.show();
  }
  QPoint Centre(QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar).center();
  }
  void Wheel(int delta) {
    QWheelEvent e(QPointF(8, 60), bar.mapToGlobal(QPointF(8, 60)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&bar, &e);
  }
  QScrollBar bar{Qt::Vertical};
};

TEST_F(UpRaisesScrollBarTest, ArrowsStepUpAndDown) {
  QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(QStyle::SC_ScrollBarSubLine));  // the top arrow
  EXPECT_EQ(bar.value(), 101);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(QStyle::SC_ScrollBarAddLine));  // the bottom arrow
  QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(QStyle::SC_ScrollBarAddLine));
  EXPECT_EQ(bar.value(), 99);
}

TEST_F(UpRaisesScrollBarTest, ArrowsAndPagesMoveAwayFromEitherEnd) {
  // Qt clamps its own step to the range before the step is mirrored: at an end the arrow that
  // points inwards must still move the value.
  struct Case {
    int start;
    QStyle::SubControl part;
    int expected;
  };
  const Case cases[] = {
      {0, QStyle::SC_ScrollBarSubLine, 1},     {0, QStyle::SC_ScrollBarAddLine, 0},
      {255, QStyle::SC_ScrollBarAddLine, 254}, {255, QStyle::SC_ScrollBarSubLine, 255},
      {0, QStyle::SC_ScrollBarSubPage, 10},    {255, QStyle::SC_ScrollBarAddPage, 245},
      {250, QStyle::SC_ScrollBarSubPage, 255}, {5, QStyle::SC_ScrollBarAddPage, 0},
  };
  ASSERT_EQ(bar.pageStep(), 10);
  for (const Case& c : cases) {
    bar.setValue(c.start);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(c.part));
    EXPECT_EQ(bar.value(), c.expected) << "from " << c.start << " part " << int(c.part);
  }
}

TEST_F(UpRaisesScrollBarTest, ThumbIsAtTheTopForTheMaximum) {
  bar.setValue(255);
  const int top = Centre(QStyle::SC_ScrollBarSlider).y();
  bar.setValue(0);
  const int bottom = Centre(QStyle::SC_ScrollBarSlider).y();
  EXPECT_LT(top, bottom);
}

TEST_F(UpRaisesScrollBarTest, ClickAboveTheThumbPagesUp) {
  bar.setValue(128);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(QStyle::SC_ScrollBarSubPage));
  EXPECT_EQ(bar.value(), 128 + bar.pageStep());
}

TEST_F(UpRaisesScrollBarTest, KeysAndWheelFollowThePicture) {
  QTest::keyClick(&bar, Qt::Key_Up);
  EXPECT_EQ(bar.value(), 101);
  QTest::keyClick(&bar, Qt::Key_Down);
  QTest::keyClick(&bar, Qt::Key_Down);
  EXPECT_EQ(bar.value(), 99);
  Wheel(120);
  EXPECT_EQ(bar.value(), 100);
  Wheel(-240);
  EXPECT_EQ(bar.value(), 98);
  // Half notches add up.
  Wheel(60);
  EXPECT_EQ(bar.value(), 98);
  Wheel(60);
  EXPECT_EQ(bar.value(), 99);
}

TEST_F(UpRaisesScrollBarTest, StaysInsideItsRange) {
  bar.setValue(255);
  QTest::keyClick(&bar, Qt::Key_Up);
  Wheel(360);
  EXPECT_EQ(bar.value(), 255);
  bar.setValue(0);
  QTest::keyClick(&bar, Qt::Key_Down);
  Wheel(-360);
  EXPECT_EQ(bar.value(), 0);
}

TEST_F(UpRaisesScrollBarTest, KeysAndWheelLeaveEitherEnd) {
  bar.setValue(0);
  QTest::keyClick(&bar, Qt::Key_Up);
  EXPECT_EQ(bar.value(), 1);
  QTest::keyClick(&bar, Qt::Key_PageUp);
  EXPECT_EQ(bar.value(), 11);
  bar.setValue(0);
  Wheel(120);
  EXPECT_EQ(bar.value(), 1);
  bar.setValue(255);
  QTest::keyClick(&bar, Qt::Key_Down);
  EXPECT_EQ(bar.value(), 254);
  QTest::keyClick(&bar, Qt::Key_PageDown);
  EXPECT_EQ(bar.value(), 244);
  bar.setValue(255);
  Wheel(-120);
  EXPECT_EQ(bar.value(), 254);
}

}  // namespace
