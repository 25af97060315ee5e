// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "QtFormView.h"
#include "app/CenterForm.h"

namespace vpm::ui {
namespace {

QRect ScreenRect(const QWidget& form) {
  const QScreen* screen = form.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

int TwipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

}  // namespace

void CenterOnScreen(QWidget* widget) {
  if (!widget) return;
  QWidget& form = *widget;
  const QRect screen = ScreenRect(form);
  if (screen.isEmpty()) return;
  const QSize outer = form.frameGeometry().size();
  QPoint pos = form.pos();
  if (auto left = CenteredEdgeTwips(double(screen.width()) * kTwipsPerPixel, double(outer.width()) * kTwipsPerPixel))
    pos.setX(screen.x() + TwipsToPixels(*left));
  if (auto top = CenteredEdgeTwips(double(screen.height()) * kTwipsPerPixel, double(outer.height()) * kTwipsPerPixel))
    pos.setY(screen.y() + TwipsToPixels(*top));
  form.move(pos);
}

void PlaceAtTwips(QWidget& form, int leftTwips, int topTwips) {
  const QRect screen = ScreenRect(form);
  form.move(screen.x() + TwipsToPixels(leftTwips), screen.y() + TwipsToPixels(topTwips));
}

void FixedSizeFrame(QWidget& form, bool minimize) {
  Qt::WindowFlags flags = (form.windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (minimize) flags |= Qt::WindowMinimizeButtonHint;
  form.setWindowFlags(flags);
}

}  // namespace vpm::ui
