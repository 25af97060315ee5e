// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture behind a coordinate map: the terrain's square tiles in a grid, the centre tile
// marked as the main tile and the others as perimeter tiles, a north arrow at the top left and a
// note on what the corner labels show. The pictures the forms show are image files made by the
// map-pictures tool (tools/mappictures) with RenderCoordinateMapPicture, kept in
// ui/forms/pictures/ and built into the program as Qt resources.
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;
class QWidget;

namespace vpm::ui {

/// Where a map's tile corners lie: the picture's size and the pixel columns and rows of the
/// corners, left to right and top to bottom.
struct CoordinateMapGrid {
  QSize size;
  std::vector<int> cols;
  std::vector<int> rows;
};

/// The grid a map form defines: the form's size, the left edges of lbl00, lbl10, ... (columns)
/// and the top edges of lbl00, lbl01, ... (rows), as each label sits with its top-left edge on
/// its corner.
CoordinateMapGrid GridOfMap(const QWidget& map);

/// Draws the picture of `grid`: tiles between neighbouring corners, the centre tile as the main
/// tile, a mark on every corner, the north arrow, the X and Z directions and the note on the
/// labels. Returns an image of grid.size (a plain background when the grid has under 2 x 2
/// corners), drawn at `pixelRatio` device pixels to the pixel (an image of grid.size x pixelRatio
/// with that device pixel ratio), so that it is as sharp as the labels on a scaled screen.
QImage RenderCoordinateMapPicture(const CoordinateMapGrid& grid, qreal pixelRatio = 1);

/// The resource path of a map form's picture: ":/maps/<formName>.png".
QString CoordinateMapPicturePath(const QString& formName);

/// Colours the picture uses; tests look for them at the corners and in the tiles.
inline constexpr unsigned kCornerMarkRgb = 0xA01E1E;
inline constexpr unsigned kMainTileRgb = 0x96C882;
inline constexpr unsigned kPerimeterTileRgb = 0xCDE1B4;

/// Paints the form's picture at the form's top left: its resource (see CoordinateMapPicturePath)
/// on a device of one pixel to the pixel, else the picture drawn afresh at the device's pixel ratio.
void PaintCoordinateMap(QWidget& map);

/// The same with the given painter, whose device may be an image.
void DrawCoordinateMap(QPainter& painter, const QWidget& map);

}  // namespace vpm::ui
