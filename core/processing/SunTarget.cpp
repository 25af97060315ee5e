// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/SunTarget.h"

#include <cmath>

#include "runtime/Conversions.h"
#include "runtime/Round.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

std::string Coordinate(double value) {
  const double rounded = Round(value, 6);
  if (!std::isfinite(rounded)) throw RuntimeError(kErrOverflow);
  return Format(rounded, "0.000000");
}

}  // namespace

std::string SunTargetPosition(const std::string& headingText, const std::string& pitchText, double pi) {
  const double heading = Round(Val(headingText), 1);
  const double pitch = Round(Val(pitchText), 1);
  const double x = 1800 + std::sin(heading * pi / 180);
  const double y = 200 - std::tan(pitch * pi / 180);
  const double z = 800 + std::cos(heading * pi / 180);
  return Coordinate(x) + "," + Coordinate(y) + "," + Coordinate(z);
}

}  // namespace vpm
