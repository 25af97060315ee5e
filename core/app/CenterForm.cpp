#include "app/CenterForm.h"

#include <cstdint>

#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {

std::optional<double> CenteredEdgeTwips(double screenTwips, double formTwips) {
  try {
    const int32_t d = int32_t{CInt(screenTwips)} - int32_t{CInt(formTwips)};
    if (d < -32768 || d > 32767) throw RuntimeError(kErrOverflow);
    if (d < 1) return 0.0;
    return d / 2.0;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace vpm
