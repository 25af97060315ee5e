// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A decoded texture: 8-bit red, green, blue and alpha per pixel, rows from the top.
#include <cstdint>
#include <vector>

namespace vpm::textures {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

/// width x height pixels, row by row from the top row, each row from the left.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace vpm::textures
