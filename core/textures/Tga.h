// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Truevision TGA files: reading the true-colour kinds a texture comes in (uncompressed and
// run-length encoded, 15/16/24/32 bits per pixel, any of the four origins), and writing them.
// Damaged or unsupported files give a reason, never a crash and never an unbounded allocation.
#include <string>
#include <string_view>

#include "textures/Image.h"

namespace vpm::textures {

/// The largest image accepted: 4096 x 4096 pixels (64 MB decoded).
inline constexpr long kTgaMaxPixels = 4096L * 4096L;

/// How a TGA file stores its pixels.
struct TgaFormat {
  int bitsPerPixel = 24;     ///< 15, 16, 24 or 32
  bool rle = false;          ///< image type 10 (run-length encoded) instead of 2
  bool topOrigin = false;    ///< first stored row is the top row (descriptor bit 5)
  bool rightOrigin = false;  ///< each stored row runs from the right (descriptor bit 4)
};

/// The result of reading a TGA file: the image and its format, or why it could not be read.
struct TgaResult {
  bool ok = false;
  Image image;
  TgaFormat format;
  std::string error;  ///< e.g. "image data ends early"; empty when ok
};

/// Decodes a TGA file's bytes. 16-bit pixels carry alpha in their top bit only when the
/// descriptor announces alpha bits; otherwise (and for 15 and 24 bits) alpha is 255. Run-length
/// packets may cross rows; pixels a packet holds past the image's end are ignored.
TgaResult ReadTga(std::string_view bytes);

/// Encodes an image as a TGA file in the given format (16-bit pixels keep alpha >= 128 in their
/// top bit and announce one alpha bit). Used for fixtures and benchmarks.
std::string WriteTga(const Image& image, const TgaFormat& format);

}  // namespace vpm::textures
