// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texture file's pixels: 5-5-5 colour words and the chain of mipmap levels.
#include <cstdint>
#include <string>
#include <vector>

#include "textures/Image.h"

namespace vpm::textures {

/// A colour as a 5-5-5 word: bit 15 clear, red in bits 14-10, green 9-5, blue 4-0, each channel
/// rounded to the nearest of its 32 steps.
uint16_t To555(const Rgba& c);

/// The mipmap chain of an image: the image itself, then each level half the size of the one
/// before (rounded down, at least 1), down to 1 x 1. Each pixel of a smaller level is the
/// rounded mean of the (up to four) pixels it covers, alpha included.
std::vector<Image> MipChain(const Image& image);

/// An image's pixels as 5-5-5 words, two bytes each (low byte first), rows from the top.
std::string Pixels555(const Image& image);

}  // namespace vpm::textures
