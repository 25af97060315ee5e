// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LZW over bytes, as the texture file stores its pixels: codes of 9 to 12 bits packed from the
// least significant bit up, 256 = clear (the table starts again), 257 = end of data, new strings
// from 258. A code is as wide as the largest code the reader can meet at that point; the writer
// clears the table when it is full. See tools/makecmp/FORMATS.md.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vpm::textures {

/// Compresses bytes. The stream starts with a clear code and ends with the end code.
std::string LzwEncode(std::string_view data);

/// Decompresses a stream written by LzwEncode. nullopt when the stream is damaged: a code that
/// is not yet defined, a missing end code, or more than `maxSize` bytes of output.
std::optional<std::string> LzwDecode(std::string_view stream, size_t maxSize);

}  // namespace vpm::textures
