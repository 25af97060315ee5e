// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One palette for many textures: the colour histogram over all of them, the palette built from
// it by median cut followed by a few k-means passes, and the nearest-colour mapping.
#include <cstdint>
#include <vector>

#include "textures/ColorTable.h"
#include "textures/Image.h"

namespace vpm::textures {

/// How often each colour occurs over any number of images (alpha is not part of a colour).
class ColorHistogram {
 public:
  /// Counts every pixel of an image.
  void Add(const Image& image);
  /// Counts one colour `count` times.
  void Add(Rgb color, uint64_t count = 1);
  /// The number of distinct colours.
  size_t Size() const { return table_.Size(); }
  /// Every distinct colour with its count, sorted by colour (0xRRGGBB).
  std::vector<std::pair<uint32_t, uint64_t>> Colors() const { return table_.Sorted(); }

 private:
  ColorTable table_;
};

/// Builds a palette of at most `colors` entries (1..256). When the histogram holds no more
/// distinct colours than that, the palette is exactly those colours, sorted by 0xRRGGBB.
/// Otherwise it has exactly `colors` entries: median cut (the box with the largest count times
/// longest side is split at the weighted median of that side), each entry the weighted mean of
/// its box, then `refinePasses` k-means passes over the distinct colours. Empty histogram: empty
/// palette. The result depends only on the histogram.
std::vector<Rgb> BuildPalette(const ColorHistogram& histogram, int colors, int refinePasses = 2);

/// Finds each colour's nearest palette entry (squared RGB distance, the lowest index on a tie),
/// remembering the answers in a table of all 2^24 colours (18 MB, made at the first Map). The
/// palette must not be empty.
class PaletteMapper {
 public:
  explicit PaletteMapper(const std::vector<Rgb>& palette);
  /// The index of the nearest entry.
  int Map(Rgb color);
  /// Maps every pixel of an image.
  std::vector<uint8_t> MapImage(const Image& image);
  /// The nearest entry, searched without the table (for colours looked up once).
  int Search(Rgb color) const;

 private:
  struct Entry {
    Rgb color;
    int index;
  };
  std::vector<Entry> byRed_;     // the palette sorted by red, then index
  std::vector<uint8_t> index_;   // by 0xRRGGBB: the answer, when known_ says there is one
  std::vector<uint64_t> known_;  // one bit per colour
};

}  // namespace vpm::textures
