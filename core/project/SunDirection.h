// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sun's heading and pitch from the point it shines towards ([Light2] TargetPosition), taken
// relative to the fixed reference point (1800, 200, 800) of the editor's scenes.
#include <string>

namespace vpm {

/// The tangent of 89.9 degrees: the steepest pitch the editor's scenes may hold.
inline constexpr double kMaxPitchTangent = 572.957213;

struct SunDirection {
  double heading = 0;        ///< degrees, one decimal, 0 along +z, 90 along +x
  double pitch = 0;          ///< degrees, one decimal
  bool pitchCapped = false;  ///< the tangent was above kMaxPitchTangent and was lowered to it
};

/// Converts a TargetPosition value "x,y,z" (leading-number parse of each element; missing
/// elements read 0). `pi` is the program's PI. Throws RuntimeError 6 for a number too large.
SunDirection SunDirectionFromTarget(const std::string& targetPosition, double pi);

}  // namespace vpm
