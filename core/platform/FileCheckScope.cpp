// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileCheckScope.h"

#include "runtime/OutsideWaits.h"

namespace vpm::platform {
namespace {

int gDepth = 0;
uint64_t gMark = 1;
uint64_t gWaitMark = 0;  // WaitMark() when gMark was last taken

}  // namespace

FileCheckScope::FileCheckScope() {
  if (gDepth++ == 0) ForgetScopedFileChecks();
}

FileCheckScope::~FileCheckScope() {
  if (--gDepth == 0) ForgetScopedFileChecks();
}

void ForgetScopedFileChecks() {
  ++gMark;
}

uint64_t FileCheckScopeMark() {
  if (gDepth == 0) return 0;
  if (const uint64_t waits = WaitMark(); waits != gWaitMark) {
    gWaitMark = waits;
    ++gMark;
  }
  return gMark;
}

}  // namespace vpm::platform
