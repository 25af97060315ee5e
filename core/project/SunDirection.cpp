// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/SunDirection.h"

#include <cmath>

#include "ini/FString.h"
#include "runtime/Conversions.h"
#include "runtime/Round.h"

namespace vpm {

SunDirection SunDirectionFromTarget(const std::string& target, double pi) {
  SunDirection d;
  const double dx = Round(Val(GetElement(target, ",", 0)) - 1800, 6);
  double dy = Round(200 - Val(GetElement(target, ",", 1)), 6);
  if (dy > kMaxPitchTangent) {
    dy = kMaxPitchTangent;
    d.pitchCapped = true;
  }
  const double dz = Round(Val(GetElement(target, ",", 2)) - 800, 6);
  const double toDegrees = 180 / pi;

  if (dz == 0) {
    d.heading = dx >= 0 ? 90 : 270;
  } else if (dx == 0) {
    d.heading = dz > 0 ? 0 : 180;
  } else {
    const double a = std::atan(dx / dz) * toDegrees;
    if (dz < 0)
      d.heading = a + 180;
    else if (dx < 0)
      d.heading = a + 360;
    else
      d.heading = a;
    d.heading = Round(d.heading, 1);
  }
  d.pitch = Round(std::atan(dy) * toDegrees, 1);
  return d;
}

}  // namespace vpm
