// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/Mipmaps.h"

#include <algorithm>

namespace vpm::textures {
namespace {

unsigned To5(unsigned v) {
  return (v * 31 + 127) / 255;
}

Image Half(const Image& src) {
  Image dst;
  dst.width = std::max(1, src.width / 2);
  dst.height = std::max(1, src.height / 2);
  dst.pixels.resize(static_cast<size_t>(dst.width) * dst.height);
  for (int y = 0; y < dst.height; ++y) {
    for (int x = 0; x < dst.width; ++x) {
      unsigned sum[4] = {0, 0, 0, 0}, n = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          int sx = x * 2 + dx, sy = y * 2 + dy;
          if (sx >= src.width || sy >= src.height) continue;
          const Rgba& p = src.at(sx, sy);
          sum[0] += p.r;
          sum[1] += p.g;
          sum[2] += p.b;
          sum[3] += p.a;
          ++n;
        }
      }
      dst.at(x, y) = {static_cast<uint8_t>((sum[0] + n / 2) / n), static_cast<uint8_t>((sum[1] + n / 2) / n),
                      static_cast<uint8_t>((sum[2] + n / 2) / n), static_cast<uint8_t>((sum[3] + n / 2) / n)};
    }
  }
  return dst;
}

}  // namespace

uint16_t To555(const Rgba& c) {
  return static_cast<uint16_t>(To5(c.r) << 10 | To5(c.g) << 5 | To5(c.b));
}

std::vector<Image> MipChain(const Image& image) {
  std::vector<Image> chain{image};
  while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(Half(chain.back()));
  return chain;
}

std::string Pixels555(const Image& image) {
  std::string out;
  out.reserve(image.pixels.size() * 2);
  for (const auto& p : image.pixels) {
    uint16_t v = To555(p);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  }
  return out;
}

}  // namespace vpm::textures
