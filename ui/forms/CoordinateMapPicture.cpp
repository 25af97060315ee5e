#include "CoordinateMapPicture.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <vector>

namespace vpm::ui {
namespace {

// Left edges of the labels lbl00, lbl10, ... (columns) and top edges of lbl00, lbl01, ... (rows).
void CornerPositions(const QWidget& map, std::vector<int>& cols, std::vector<int>& rows) {
  for (int i = 0; i < 10; ++i) {
    if (auto* l = map.findChild<QLabel*>(QStringLiteral("lbl%1%2").arg(i).arg(0))) cols.push_back(l->x());
    if (auto* l = map.findChild<QLabel*>(QStringLiteral("lbl%1%2").arg(0).arg(i))) rows.push_back(l->y());
  }
}

}  // namespace

void PaintCoordinateMap(QWidget& map) {
  std::vector<int> cols, rows;
  CornerPositions(map, cols, rows);
  QPainter p(&map);
  p.fillRect(map.rect(), QColor(236, 233, 216));
  if (cols.size() < 2 || rows.size() < 2) return;

  const size_t tilesAcross = cols.size() - 1;
  const size_t tilesDown = rows.size() - 1;
  QFont small = map.font();
  small.setPointSize(7);
  p.setFont(small);
  for (size_t a = 0; a < tilesAcross; ++a)
    for (size_t b = 0; b < tilesDown; ++b) {
      const QRect tile(QPoint(cols[a], rows[b]), QPoint(cols[a + 1] - 1, rows[b + 1] - 1));
      const bool main = a == tilesAcross / 2 && b == tilesDown / 2;
      p.fillRect(tile, main ? QColor(150, 200, 130) : QColor(205, 225, 180));
      p.setPen(QColor(70, 90, 60));
      p.drawRect(tile);
      p.drawText(tile, Qt::AlignCenter, main ? QStringLiteral("Main Tile") : QStringLiteral("Perimeter Tile"));
    }
  // Corner marks under the labels.
  p.setBrush(QColor(160, 30, 30));
  p.setPen(Qt::NoPen);
  for (int x : cols)
    for (int y : rows) p.drawEllipse(QPoint(x, y), 2, 2);

  // North arrow: in the margin at the top left, or at the top right when the grid fills the left.
  const bool leftMargin = cols.front() >= 60 && rows.front() >= 60;
  const QPoint tip = leftMargin ? QPoint(28, 14) : QPoint(map.width() - 26, 14);
  QPainterPath arrow;
  arrow.moveTo(tip);
  arrow.lineTo(tip + QPoint(-9, 22));
  arrow.lineTo(tip + QPoint(0, 16));
  arrow.lineTo(tip + QPoint(9, 22));
  arrow.closeSubpath();
  p.setBrush(QColor(40, 40, 40));
  p.drawPath(arrow);
  p.setPen(QColor(40, 40, 40));
  p.drawText(QRect(tip.x() - 10, tip.y() + 24, 20, 14), Qt::AlignCenter, QStringLiteral("N"));

  // The note: what each label holds.
  const QString note = QStringLiteral("Each label is (X,Z) as the track editor's cursor display shows it.");
  const int right = cols.back() + 80;
  if (map.width() - right >= 120)
    p.drawText(QRect(right, rows.front(), map.width() - right - 8, 120), Qt::AlignLeft | Qt::TextWordWrap, note);
  else
    p.drawText(QRect(cols.front(), rows.back() + 16, map.width() - cols.front() - 8, 16), Qt::AlignLeft, note);
}

}  // namespace vpm::ui
