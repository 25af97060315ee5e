// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory the program has freed, given back to the system.

namespace vpm::platform {

/// Gives the pages of freed memory back to the system, where the C library keeps them for later
/// allocations: after many small blocks are freed (a large project's lists), the memory that
/// follows is then not counted on top of them. Nothing else changes; a no-op where the library
/// gives pages back by itself.
void ReturnFreedMemory();

}  // namespace vpm::platform
