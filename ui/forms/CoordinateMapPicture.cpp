// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoordinateMapPicture.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

namespace vpm::ui {
namespace {

const QColor kBackground(236, 233, 216);
const QColor kInk(40, 40, 40);
const QColor kGridLine(70, 90, 60);

QFont PictureFont(int pointSize, bool bold = false) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(pointSize);
  f.setBold(bold);
  return f;
}

// A north arrow with its tip at `tip`, the letter N under it.
void DrawNorthArrow(QPainter& p, QPoint tip) {
  QPainterPath arrow;
  arrow.moveTo(tip);
  arrow.lineTo(tip + QPoint(-8, 20));
  arrow.lineTo(tip + QPoint(0, 14));
  arrow.lineTo(tip + QPoint(8, 20));
  arrow.closeSubpath();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawPath(arrow);
  p.restore();
  p.setPen(kInk);
  p.setFont(PictureFont(8, true));
  p.drawText(QRect(tip.x() - 10, tip.y() + 21, 20, 14), Qt::AlignCenter, QStringLiteral("N"));
}

}  // namespace

CoordinateMapGrid GridOfMap(const QWidget& map) {
  CoordinateMapGrid g;
  g.size = map.size();
  for (int i = 0; i < 10; ++i) {
    if (auto* l = map.findChild<QLabel*>(QStringLiteral("lbl%1%2").arg(i).arg(0))) g.cols.push_back(l->x());
    if (auto* l = map.findChild<QLabel*>(QStringLiteral("lbl%1%2").arg(0).arg(i))) g.rows.push_back(l->y());
  }
  return g;
}

QImage RenderCoordinateMapPicture(const CoordinateMapGrid& g, qreal pixelRatio) {
  QImage image(g.size * pixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(kBackground);
  const auto& cols = g.cols;
  const auto& rows = g.rows;
  if (cols.size() < 2 || rows.size() < 2) return image;
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);

  // The tiles: the centre one is the main tile, every other one a perimeter tile.
  const size_t across = cols.size() - 1, down = rows.size() - 1;
  for (size_t a = 0; a < across; ++a)
    for (size_t b = 0; b < down; ++b) {
      const QRect tile(QPoint(cols[a], rows[b]), QPoint(cols[a + 1], rows[b + 1]));
      const bool main = a == across / 2 && b == down / 2;
      p.fillRect(tile, QColor::fromRgb(main ? kMainTileRgb : kPerimeterTileRgb));
      p.setPen(kGridLine);
      p.setFont(PictureFont(main ? 8 : 7, main));
      // The tile's name sits a little below its middle, clear of the corner label at its top left.
      p.drawText(tile.adjusted(2, 24, -2, -2), Qt::AlignHCenter | Qt::AlignVCenter,
                 main ? QStringLiteral("Main Tile") : QStringLiteral("Perimeter Tile"));
    }
  p.setPen(QPen(kGridLine, 1));
  for (int x : cols) p.drawLine(x, rows.front(), x, rows.back());
  for (int y : rows) p.drawLine(cols.front(), y, cols.back(), y);

  // A mark on every corner, where the corner's label has its top-left edge.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(kCornerMarkRgb));
  for (int x : cols)
    for (int y : rows) p.drawRect(x - 1, y - 1, 3, 3);

  // North is up: the arrow stands in the margin at the top left, or in the top-left tile's
  // upper right when the grid leaves no margin there.
  const bool margin = cols.front() >= 60 && rows.front() >= 60;
  DrawNorthArrow(p, margin ? QPoint(cols.front() / 2, 12) : QPoint(cols[1] - 18, rows.front() + 6));

  // The directions the labels count in: X to the right along the top, Z down along the left.
  p.setPen(kInk);
  p.setFont(PictureFont(7));
  const int topBand = rows.front();
  p.drawText(QRect(cols[1], topBand - 15, cols[2] - cols[1], 14), Qt::AlignCenter, QStringLiteral("X \u2192"));
  p.drawText(QRect(cols.front() - 15, rows[1], 14, rows[2] - rows[1]), Qt::AlignCenter, QStringLiteral("Z\n\u2193"));

  // The note on the labels: in the top margin right of the X direction when the grid leaves one,
  // else in the strip under the bottom row of labels.
  p.setFont(PictureFont(7));
  if (margin)
    p.drawText(QRect(cols[2], 8, g.size.width() - cols[2] - 8, rows.front() - 24),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Each label shows a tile corner as (X,Z): its X coordinate and its Z coordinate as "
                              "the track editor's cursor display shows them.\nNorth is at the top."));
  else
    p.drawText(
        QRect(cols.front(), rows.back() + 16, g.size.width() - cols.front() - 4, g.size.height() - rows.back() - 16),
        Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Labels: (X,Z) of each tile corner, as the track editor's cursor display shows them. "
                       "North is up."));
  return image;
}

QString CoordinateMapPicturePath(const QString& formName) {
  return QStringLiteral(":/maps/%1.png").arg(formName);
}

void PaintCoordinateMap(QWidget& map) {
  QPainter p(&map);
  DrawCoordinateMap(p, map);
}

void DrawCoordinateMap(QPainter& p, const QWidget& map) {
  const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1;
  if (ratio != 1) {
    // A picture of one pixel to the pixel would be stretched and look blurred beside the labels.
    static QHash<QString, QImage> drawn;  // by form and ratio; the forms' grids never change
    const QString key = map.objectName() + QLatin1Char('@') + QString::number(ratio);
    auto it = drawn.find(key);
    if (it == drawn.end()) it = drawn.insert(key, RenderCoordinateMapPicture(GridOfMap(map), ratio));
    p.drawImage(0, 0, *it);
    return;
  }
  const QPixmap picture(CoordinateMapPicturePath(map.objectName()));
  if (picture.isNull()) {
    p.fillRect(map.rect(), kBackground);
    return;
  }
  p.drawPixmap(0, 0, picture);
}

}  // namespace vpm::ui
