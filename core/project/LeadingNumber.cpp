// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/LeadingNumber.h"

#include <cmath>

#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {

double LeadingNumber(const std::string& text) {
  try {
    return Val(text);
  } catch (const RuntimeError&) {
    const std::string t = Trim(text);
    return !t.empty() && t[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  }
}

}  // namespace vpm
