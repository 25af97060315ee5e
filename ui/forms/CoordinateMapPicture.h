#pragma once
// The picture behind a coordinate map: the terrain's square tiles in a grid, the centre tile
// marked as the main tile and the others as perimeter tiles, a north arrow and a note on what
// the corner labels show.
class QWidget;

namespace vpm::ui {

/// Paints the picture on `map`. The tile corners lie where the map's corner labels lbl<a><b>
/// have their top-left edge (column a, row b); one tile lies between neighbouring corners.
void PaintCoordinateMap(QWidget& map);

}  // namespace vpm::ui
