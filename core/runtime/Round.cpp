// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Round.h"

#include <cmath>

#include "runtime/Conversions.h"

namespace vpm {

double Round(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  const double factor = std::pow(10.0, decimals);
  const double scaled = x * factor;
  // Past 2^52 a double has no fraction left to round.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return x;
  return RoundHalfEven(scaled) / factor;
}

}  // namespace vpm
