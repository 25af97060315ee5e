// SPDX-License-Identifier: GPL-3.0-or-later
#include "maps/TileCorners.h"

#include "project/EventTypes.h"
#include "runtime/Conversions.h"

namespace vpm {

TileBase TileBase3X3(int eventType) {
  if (eventType == kEventSupercross) return {256.0, 3.0};
  return {512.0, 4.5};
}

TileBase TileBase5X5() {
  return {256.0, 3.0};
}

double TerrainScale(const std::string& scaleText, double defaultScale) {
  return scaleText.empty() ? defaultScale : Val(scaleText);
}

int32_t CornerCoordinate(double base, double scale, int k) {
  if (k == 0) return 0;
  return CLng(base * scale * k);
}

std::string CornerCaption(int32_t x, int32_t z) {
  return "(" + CStr(static_cast<int64_t>(x)) + "," + CStr(static_cast<int64_t>(z)) + ")";
}

}  // namespace vpm
