// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// NUL bytes in INI-format text. The profile functions stop reading a line at a NUL byte, so a
// value holding one would be read, and written back, cut short; such a file is refused instead.
#include <cstddef>
#include <string_view>

namespace vpm {

/// The 1-based number of the line holding the text's first NUL byte (CR LF, LF and CR each end a
/// line); 0 when there is none.
size_t NulByteLine(std::string_view text);

}  // namespace vpm
