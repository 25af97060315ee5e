// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's fixed credit line, shown under the title on the main window and the makecmp
// runner window, and written into the change log after "Created by:".

namespace vpm {

inline constexpr const char* kCreditLine = "Written by the Velloran Project Manager authors";

}  // namespace vpm
