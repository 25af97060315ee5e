// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/OutsideWaits.h"

namespace vpm {
namespace {

uint64_t gMark = 0;
int gWaiting = 0;

}  // namespace

OutsideWait::OutsideWait() {
  ++gWaiting;
  ++gMark;
}

OutsideWait::~OutsideWait() {
  --gWaiting;
  ++gMark;
}

uint64_t WaitMark() {
  return gWaiting > 0 ? ++gMark : gMark;
}

}  // namespace vpm
