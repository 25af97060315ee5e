// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moments at which the program hands control to someone else: a message or question waiting
// for the user, a pause, a window waiting for the user's choice. Whatever a part of the program
// remembers of the files on disk may be out of date after such a wait, since the user or another
// program may have changed any file meanwhile. The file checks of an operation scope
// (platform/FileCheckScope.h) compare WaitMark() to forget what they remember.
#include <cstdint>

namespace vpm {

/// Marks a wait on the user or on someone else for the lifetime of the object (waits nest).
class OutsideWait {
 public:
  OutsideWait();
  ~OutsideWait();
  OutsideWait(const OutsideWait&) = delete;
  OutsideWait& operator=(const OutsideWait&) = delete;
};

/// A number that changes whenever a wait begins or ends. While a wait is in progress every call
/// returns a new number, so nothing remembered during the wait is ever taken as current.
uint64_t WaitMark();

}  // namespace vpm
