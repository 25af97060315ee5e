// SPDX-License-Identifier: GPL-3.0-or-later
// How the windows look to a person: disabled text that can be read, message boxes wide enough for
// their title, the sky-cube list showing the cube it holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "QtFormView.h"
#include "QtMessenger.h"
#include "ReadablePalette.h"
#include "controls/Main.h"
#include "forms/frmVelloranProjectManager.h"

namespace {

using vpm::ui::ContrastRatio;

// The darkest (or, on a dark background, the lightest) pixel of a widget drawn disabled against
// the colour of its corner: the drawn text against its background.
double DrawnContrast(QWidget& w) {
  w.setEnabled(false);
  const QImage image = w.grab().toImage();
  const QColor back = image.pixelColor(image.width() / 2, 2);
  double best = 1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) best = std::max(best, ContrastRatio(image.pixelColor(x, y), back));
  return best;
}

TEST(Looks, DisabledLabelsAndTheValuesInDisabledBoxesCanBeRead) {
  const QPalette before = QApplication::palette();
  const QPalette readable = vpm::ui::WithReadableDisabledText(before);
  using P = QPalette;
  EXPECT_GE(ContrastRatio(readable.color(P::Disabled, P::WindowText), readable.color(P::Disabled, P::Window)), 3.0);
  EXPECT_GE(ContrastRatio(readable.color(P::Disabled, P::ButtonText), readable.color(P::Disabled, P::Button)), 3.0);
  EXPECT_GE(ContrastRatio(readable.color(P::Disabled, P::Text), readable.color(P::Disabled, P::Base)), 4.5);
  EXPECT_GE(ContrastRatio(readable.color(P::Disabled, P::Text), readable.color(P::Disabled, P::Window)), 4.5);
  // Disabled still looks disabled: lighter than the enabled text.
  EXPECT_LT(ContrastRatio(readable.color(P::Disabled, P::Text), readable.color(P::Disabled, P::Base)),
            ContrastRatio(readable.color(P::Active, P::Text), readable.color(P::Active, P::Base)));
  for (P::ColorRole role : {P::WindowText, P::Text, P::Window, P::Base})
    EXPECT_EQ(readable.color(P::Active, role), before.color(P::Active, role)) << role;

  // The colours of the report, #BCBCBC on #ECECEC, and a dark palette.
  P grey;
  grey.setColor(P::Disabled, P::Window, QColor(0xEC, 0xEC, 0xEC));
  grey.setColor(P::Disabled, P::Base, QColor(0xEC, 0xEC, 0xEC));
  grey.setColor(P::Disabled, P::WindowText, QColor(0xBC, 0xBC, 0xBC));
  grey.setColor(P::Disabled, P::Text, QColor(0xBC, 0xBC, 0xBC));
  EXPECT_LT(ContrastRatio(QColor(0xBC, 0xBC, 0xBC), QColor(0xEC, 0xEC, 0xEC)), 1.7);
  P dark = grey;
  for (P::ColorRole role : {P::Window, P::Base, P::Button}) dark.setColor(P::Disabled, role, QColor(0x20, 0x20, 0x20));
  for (P::ColorRole role : {P::WindowText, P::Text, P::ButtonText})
    dark.setColor(P::Disabled, role, QColor(0x40, 0x40, 0x40));
  for (const P& p : {grey, dark}) {
    const P r = vpm::ui::WithReadableDisabledText(p);
    EXPECT_GE(ContrastRatio(r.color(P::Disabled, P::WindowText), r.color(P::Disabled, P::Window)), 3.0);
    EXPECT_GE(ContrastRatio(r.color(P::Disabled, P::Text), r.color(P::Disabled, P::Base)), 4.5);
  }

  // Drawn: a disabled label and a disabled box holding a scene value.
  QApplication::setPalette(readable);
  QLabel label(QStringLiteral("Fog Color:"));
  QLineEdit box(QStringLiteral("255"));
  for (QWidget* w : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&box)}) w->resize(80, 24);
  EXPECT_GE(DrawnContrast(label), 3.0);
  EXPECT_GE(DrawnContrast(box), 4.5);
  QApplication::setPalette(before);
}

TEST(Looks, AMessageBoxIsAtLeastAsWideAsItsTitle) {
  vpm::ui::QtMessenger messenger;
  const QString title = QStringLiteral("Velloran Project Manager");
  int width = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The box sizes itself again on every layout request after it is shown.
    QApplication::processEvents();
    QApplication::sendPostedEvents(box, QEvent::LayoutRequest);
    width = box->width();
    box->accept();
  });
  vpm::Message m;
  m.text = "VPM Processing Complete!";
  m.title = title.toStdString();
  messenger.Show(m);
  QFont bold = QApplication::font();
  bold.setBold(true);
  // The title in a title bar's bold, with room for the window's icon and buttons.
  EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100);
}

TEST(Looks, TheSkyCubeListHighlightsTheCubeTheBoxShows) {
  frmVelloranProjectManager form;
  vpm::ui::QtFormView view(&form);
  int changes = 0;
  view.onChange = [&](const std::string& c) { changes += c == vpm::ctl::Main::comboCubeFile; };
  auto* cubes = form.findChild<QComboBox*>(vpm::ctl::Main::comboCubeFile);
  ASSERT_NE(cubes, nullptr);
  ASSERT_TRUE(cubes->isEditable());
  view.ClearList(vpm::ctl::Main::comboCubeFile);
  for (const char* cube : {"Desert.cub", "Dune.cub", "Sky.cub"}) view.AddItem(vpm::ctl::Main::comboCubeFile, cube);
  struct Case {
    const char* text;
    int highlighted;
  } cases[] = {{"Sky.cub", 2}, {"dune.CUB", 1}, {"Mine.cub", -1}, {"Desert.cub", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    changes = 0;
    view.SetText(vpm::ctl::Main::comboCubeFile, c.text);
    EXPECT_EQ(cubes->currentIndex(), c.highlighted);
    EXPECT_EQ(view.Text(vpm::ctl::Main::comboCubeFile), c.text);
    EXPECT_EQ(changes, 1) << "one change event, as the classic box raises";
  }
  changes = 0;
  view.SetText(vpm::ctl::Main::comboCubeFile, "Desert.cub");
  EXPECT_EQ(changes, 0) << "the same text again is no change";
}

}  // namespace
