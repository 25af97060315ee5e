// SPDX-License-Identifier: GPL-3.0-or-later
// The coordinate maps on the real windows: a Supercross and a National project opened through the
// main window's Browse button, the map shown modally with its corner captions worked out from the
// scene, closed with the window's close box; and the pictures behind the maps, with a corner mark
// under every label.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "QtHost.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "controls/StaticSoundOptions.h"
#include "controls/View5X5CoordinateMap.h"
#include "forms/CoordinateMapPicture.h"
#include "forms/frmOpenFile.h"
#include "forms/frmStaticSoundOptions.h"
#include "forms/frmVelloranProjectManager.h"
#include "forms/frmView3X3CoordinateMap.h"
#include "forms/frmView5X5CoordinateMap.h"
#include "maps/CoordinateMaps.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

class CoordinateMapsUi : public ::testing::Test {
 protected:
  CoordinateMapsUi() : host(state) {
    host.Register(vpm::forms::kMain, [] { return new frmVelloranProjectManager(); });
    host.Register(vpm::forms::kOpenFile, [] { return new frmOpenFile(); });
    host.Register(vpm::forms::kView3X3CoordinateMap, [] { return new frmView3X3CoordinateMap(); });
    host.Register(vpm::forms::kView5X5CoordinateMap, [] { return new frmView5X5CoordinateMap(); });
    host.Register(vpm::forms::kStaticSoundOptions, [] { return new frmStaticSoundOptions(); });
    state.PI = 4.0 * std::atan(1.0);
    host.Load(vpm::forms::kMain);
    host.Load(vpm::forms::kView3X3CoordinateMap);
    host.Load(vpm::forms::kView5X5CoordinateMap);
    host.Show(vpm::forms::kMain);
    vpm::ResetMainWindow(state, host.Form(vpm::forms::kMain));
    vpm::GetInternalCUBfiles(host.Form(vpm::forms::kMain));
    host.Form(vpm::forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);
  }
  ~CoordinateMapsUi() override { host.Hide(vpm::forms::kMain); }

  // Opens the project through the Browse button; true when it opened.
  bool Open(const std::string& prj) {
    host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
    auto* browse = host.Widget(vpm::forms::kMain)->findChild<QPushButton*>(vpm::ctl::Main::btnBrowseProjectFile);
    QTest::mouseClick(browse, Qt::LeftButton);
    return host.Widget(vpm::forms::kMain)->findChild<QPushButton*>(vpm::ctl::Main::btnProcess)->isEnabled();
  }

  // What the user sees while the map is up: its caption, whether it is shown, and its labels.
  struct Seen {
    bool visible = false;
    QString title;
    std::map<QString, QString> captions;
  };

  // Presses the map button's handler; while the map is shown modally, reads it and closes it with
  // the close box. Returns what was seen (nothing when no map came up).
  Seen ShowMap() {
    Seen seen;
    QTimer::singleShot(0, [&] {
      QWidget* map = QApplication::activeModalWidget();
      if (!map) return;
      seen.visible = map->isVisible();
      seen.title = map->windowTitle();
      for (QLabel* l : map->findChildren<QLabel*>()) seen.captions[l->objectName()] = l->text();
      map->close();
    });
    vpm::ViewCoordinateMapClicked(state, host);  // returns when the map is hidden
    return seen;
  }

  TempDir dir;
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ui::QtHost host;
};

TEST_F(CoordinateMapsUi, SupercrossProjectShowsTheThreeByThreeMap) {
  ProjectFixture p(dir, "Arena");
  p.Event("SUPERCROSS").Scn("Environment", "TerrainWidth", "3").Scn("Environment", "TerrainWidthScale", "3");
  ASSERT_TRUE(Open(p.Write())) << ::testing::PrintToString(messages.Texts());
  const Seen seen = ShowMap();
  EXPECT_TRUE(seen.visible);
  EXPECT_EQ(seen.title, "3 X 3 Coordinate Map  -  click the X to close...");
  ASSERT_EQ(seen.captions.size(), 16u);
  EXPECT_EQ(seen.captions.at(vpm::ctl::View5X5CoordinateMap::lbl00), "(0,0)");
  EXPECT_EQ(seen.captions.at(vpm::ctl::View5X5CoordinateMap::lbl12), "(768,1536)");
  EXPECT_EQ(seen.captions.at(vpm::ctl::View5X5CoordinateMap::lbl30), "(2304,0)");
  EXPECT_EQ(seen.captions.at(vpm::ctl::View5X5CoordinateMap::lbl33), "(2304,2304)");
  EXPECT_FALSE(host.Widget(vpm::forms::kView3X3CoordinateMap)->isVisible());
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
}

TEST_F(CoordinateMapsUi, NationalProjectShowsTheFiveByFiveMapAndReportsAMissingScale) {
  ProjectFixture p(dir, "Valley");
  p.Event("NATIONAL").Scn("Environment", "TerrainWidth", "5");
  ASSERT_TRUE(Open(p.Write())) << ::testing::PrintToString(messages.Texts());
  const Seen seen = ShowMap();
  EXPECT_TRUE(seen.visible);
  EXPECT_EQ(seen.title, "5 X 5 Coordinate Map  -  click the X to close...");
  ASSERT_EQ(seen.captions.size(), 36u);
  EXPECT_EQ(seen.captions.at(vpm::ctl::View5X5CoordinateMap::lbl55), "(3840,3840)");
  EXPECT_EQ(seen.captions.at(vpm::ctl::View5X5CoordinateMap::lbl50), "(3840,0)");
  EXPECT_EQ(seen.captions.at(vpm::ctl::View5X5CoordinateMap::lbl23), "(1536,2304)");
  EXPECT_EQ(messages.Texts(),
            std::vector<std::string>{"Cannot determine TerrainWidthScale value from project files.  Using default..."});
  EXPECT_FALSE(host.Widget(vpm::forms::kView5X5CoordinateMap)->isVisible());
}

TEST_F(CoordinateMapsUi, ChangedScaleShowsOnTheNextOpening) {
  ProjectFixture p(dir, "Arena");
  p.Event("SUPERCROSS").Scn("Environment", "TerrainWidth", "3").Scn("Environment", "TerrainWidthScale", "3");
  ASSERT_TRUE(Open(p.Write()));
  EXPECT_EQ(ShowMap().captions.at(vpm::ctl::View5X5CoordinateMap::lbl11), "(768,768)");
  p.Scn("Environment", "TerrainWidthScale", "2.5").Write();
  EXPECT_EQ(ShowMap().captions.at(vpm::ctl::View5X5CoordinateMap::lbl11), "(640,640)");
}

TEST_F(CoordinateMapsUi, ModelListIsFilledWithoutChoosingAModel) {
  ProjectFixture p(dir, "Valley");
  p.Models(3, "Rock.slt,Tree.slt,Hay.x").Scn("Environment", "TerrainWidth", "5");
  ASSERT_TRUE(Open(p.Write())) << ::testing::PrintToString(messages.Texts());
  host.Load(vpm::forms::kStaticSoundOptions);
  QWidget* editor = host.Widget(vpm::forms::kStaticSoundOptions);
  auto* combo = editor->findChild<QComboBox*>(vpm::ctl::StaticSoundOptions::comboViewModelPositions);
  ASSERT_NE(combo, nullptr);
  vpm::LoadViewModelPositions(state, host);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "1: Rock.slt");
  EXPECT_EQ(combo->itemText(2), "3: Hay.x");
  // The list is filled, its text stays empty and no model's position is looked up.
  EXPECT_EQ(combo->currentText(), "");
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(editor->findChild<QLabel*>(vpm::ctl::StaticSoundOptions::lblPositionValue)->text(), "");
  // Choosing a model still shows its position.
  combo->setCurrentIndex(1);
  EXPECT_NE(editor->findChild<QLabel*>(vpm::ctl::StaticSoundOptions::lblPositionValue)->text(), "");
}

// The pictures: the size of their form, a corner mark under every label's top-left edge, the main
// tile in the centre, and the form showing its picture behind the labels.
TEST(CoordinateMapPictures, PicturesFitTheirFormsAndMarkEveryLabelCorner) {
  const std::function<QWidget*()> makers[] = {[] { return new frmView3X3CoordinateMap; },
                                              [] { return new frmView5X5CoordinateMap; }};
  const QSize sizes[] = {QSize(580, 430), QSize(580, 550)};
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<QWidget> form(makers[i]());
    SCOPED_TRACE(form->objectName().toStdString());
    const QImage picture = QPixmap(vpm::ui::CoordinateMapPicturePath(form->objectName())).toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), sizes[i]);
    EXPECT_EQ(picture.size(), form->size());

    const vpm::ui::CoordinateMapGrid grid = vpm::ui::GridOfMap(*form);
    const size_t corners = i == 0 ? 4 : 6;
    ASSERT_EQ(grid.cols.size(), corners);
    ASSERT_EQ(grid.rows.size(), corners);
    for (QLabel* label : form->findChildren<QLabel*>()) {
      const QPoint corner = label->pos();
      EXPECT_EQ(picture.pixel(corner) & 0xFFFFFF, vpm::ui::kCornerMarkRgb) << label->objectName().toStdString();
    }
    // A point near the bottom-right of each tile, clear of its name and of every label.
    const size_t mid = (corners - 1) / 2;
    for (size_t a = 0; a + 1 < corners; ++a)
      for (size_t b = 0; b + 1 < corners; ++b) {
        const QPoint inside(grid.cols[a + 1] - 6, grid.rows[b + 1] - 6);
        const unsigned want = a == mid && b == mid ? vpm::ui::kMainTileRgb : vpm::ui::kPerimeterTileRgb;
        EXPECT_EQ(picture.pixel(inside) & 0xFFFFFF, want) << a << "," << b;
      }
    // The form paints the picture behind its labels.
    const QImage shown = form->grab().toImage();
    const QPoint mainTile(grid.cols[mid + 1] - 6, grid.rows[mid + 1] - 6);
    EXPECT_EQ(shown.pixel(mainTile) & 0xFFFFFF, vpm::ui::kMainTileRgb);
    EXPECT_EQ(shown.pixel(grid.cols.back(), grid.rows.front()) & 0xFFFFFF, vpm::ui::kCornerMarkRgb);
  }
}

// The generator draws a picture of the grid it is given: the same grid gives the same image.
TEST(CoordinateMapPictures, RendererDrawsTheGridItIsGiven) {
  vpm::ui::CoordinateMapGrid grid{QSize(300, 200), {20, 100, 180}, {30, 90, 150}};
  const QImage image = vpm::ui::RenderCoordinateMapPicture(grid);
  ASSERT_EQ(image.size(), QSize(300, 200));
  for (int x : grid.cols)
    for (int y : grid.rows) EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, vpm::ui::kCornerMarkRgb) << x << "," << y;
  // Two by two tiles: the centre tile is the bottom-right one (index 1, 1).
  EXPECT_EQ(image.pixel(174, 144) & 0xFFFFFF, vpm::ui::kMainTileRgb);
  EXPECT_EQ(image.pixel(94, 84) & 0xFFFFFF, vpm::ui::kPerimeterTileRgb);
  EXPECT_EQ(image, vpm::ui::RenderCoordinateMapPicture(grid));
}

// On a screen scaled to 200% the picture is drawn at the screen's pixels, as sharp as the labels
// over it, not a picture of one pixel to the pixel stretched to twice its size.
TEST(CoordinateMapPictures, AScaledScreenGetsThePictureDrawnAtItsPixels) {
  frmView3X3CoordinateMap form;
  QImage screen(form.size() * 2, QImage::Format_RGB32);
  screen.setDevicePixelRatio(2);
  {
    QPainter p(&screen);
    vpm::ui::DrawCoordinateMap(p, form);
  }
  const QImage sharp = vpm::ui::RenderCoordinateMapPicture(vpm::ui::GridOfMap(form), 2);
  ASSERT_EQ(sharp.size(), form.size() * 2);
  EXPECT_EQ(screen.convertToFormat(QImage::Format_RGB32), sharp.convertToFormat(QImage::Format_RGB32));
  // A stretched picture has every two-by-two block of screen pixels in one colour.
  int detailed = 0;
  for (int y = 0; y + 1 < screen.height(); y += 2)
    for (int x = 0; x + 1 < screen.width(); x += 2) {
      const QRgb c = screen.pixel(x, y);
      detailed += screen.pixel(x + 1, y) != c || screen.pixel(x, y + 1) != c || screen.pixel(x + 1, y + 1) != c;
    }
  EXPECT_GT(detailed, 100);
}

}  // namespace
