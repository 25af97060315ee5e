// SPDX-License-Identifier: GPL-3.0-or-later
// Placing windows on the screen in twips: centring and the runner's fixed corner.
#include "FormGeometry.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

TEST(FormGeometry, CentresAWindowOnItsScreen) {
  QWidget form;
  form.resize(201, 100);
  vpm::ui::CenterOnScreen(&form);
  const QRect screen = form.screen()->geometry();
  // Half the difference in twips, back in pixels: (W - 201) * 15 / 2 / 15.
  EXPECT_NEAR(form.frameGeometry().left() - screen.left(), (screen.width() - 201) / 2.0, 0.5);
  EXPECT_EQ(form.frameGeometry().top() - screen.top(), (screen.height() - 100) / 2);
}

TEST(FormGeometry, AWindowWiderThanTheScreenGoesToTheLeftEdge) {
  QWidget form;
  const QRect screen = form.screen()->geometry();
  form.resize(screen.width() + 40, 50);
  form.move(screen.left() + 30, screen.top() + 30);
  vpm::ui::CenterOnScreen(&form);
  EXPECT_EQ(form.frameGeometry().left(), screen.left());
  EXPECT_EQ(form.frameGeometry().top() - screen.top(), (screen.height() - 50) / 2);
}

TEST(FormGeometry, PlacesAWindowAtTwipsFromTheScreenCorner) {
  QWidget form;
  form.resize(100, 100);
  vpm::ui::PlaceAtTwips(form, 1500, 3000);
  const QRect screen = form.screen()->geometry();
  EXPECT_EQ(form.frameGeometry().topLeft() - screen.topLeft(), QPoint(100, 200));
}

}  // namespace
