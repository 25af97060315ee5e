// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CenterForm.h"

#include <cstdint>

#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {

std::optional<double> CenteredEdgeTwips(double screenTwips, double formTwips) {
  try {
    const int64_t d = int64_t{CLng(screenTwips)} - int64_t{CLng(formTwips)};
    if (d < INT32_MIN || d > INT32_MAX) throw RuntimeError(kErrOverflow);
    if (d < 1) return 0.0;
    return static_cast<double>(d) / 2.0;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace vpm
