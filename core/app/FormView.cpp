// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormView.h"

#include "runtime/Conversions.h"

namespace vpm {

bool ListSortsBefore(const std::string& a, const std::string& b) {
  return UCase(a) < UCase(b);
}

}  // namespace vpm
