// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FreeMemory.h"

#include <cstdlib>  // the C library's own macros (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vpm::platform {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // glibc keeps freed small blocks' pages in its heap until its top is free; this gives back
  // every whole free page wherever it lies.
  malloc_trim(0);
#endif
}

}  // namespace vpm::platform
