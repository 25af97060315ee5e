// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tile arithmetic behind the coordinate maps: how long one terrain tile is in world units for
// a project's event type and terrain scale, and the world coordinates of the grid's corners.
#include <cstdint>
#include <string>
#include <vector>

namespace vpm {

/// The base tile length and the terrain scale a map uses when the scene names none.
struct TileBase {
  double base;          ///< world units of one tile at scale 1
  double defaultScale;  ///< the scale taken when [Environment] TerrainWidthScale is empty
};

/// The base of the 3 x 3 map: 256 units at scale 3.0 for Supercross (event type 1), 512 units at
/// scale 4.5 for the outdoor events (3 Quarry, 4 Baja, 5 Enduro and any other type).
TileBase TileBase3X3(int eventType);

/// The base of the 5 x 5 map of National tracks: 256 units at scale 3.0.
TileBase TileBase5X5();

/// The scale a map computes with: the leading number of `scaleText` (a text that is not a number
/// counts as 0), or the default when `scaleText` is empty.
double TerrainScale(const std::string& scaleText, double defaultScale);

/// Corner coordinate k (k = 0 .. tiles): base x scale x k, each from its own product, rounded to
/// a whole number with halves to the even neighbour. Throws RuntimeError 6 (Overflow) when the
/// value does not fit a 32-bit integer.
int32_t CornerCoordinate(double base, double scale, int k);

/// The caption of corner label lbl<a><b>: "(" R(a) "," R(b) ")" in plain decimal.
std::string CornerCaption(int32_t x, int32_t z);

}  // namespace vpm
