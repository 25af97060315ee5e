// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace vpm::textures;

namespace {

Image Filled(int width, int height, const std::vector<Rgb>& colors) {
  Image img;
  img.width = width;
  img.height = height;
  for (int i = 0; i < width * height; ++i) {
    const Rgb& c = colors[static_cast<size_t>(i) % colors.size()];
    img.pixels.push_back({c.r, c.g, c.b, 255});
  }
  return img;
}

int Distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

int BruteNearest(const std::vector<Rgb>& palette, Rgb c) {
  int best = 0;
  for (size_t i = 1; i < palette.size(); ++i)
    if (Distance(palette[i], c) < Distance(palette[static_cast<size_t>(best)], c)) best = static_cast<int>(i);
  return best;
}

}  // namespace

TEST(PaletteTest, FewColoursAreKeptExactly) {
  // Five colours over three textures, some shared, alpha differing: exactly these five.
  ColorHistogram h;
  h.Add(Filled(4, 4, {{10, 20, 30}, {255, 0, 0}}));
  h.Add(Filled(3, 1, {{255, 0, 0}, {0, 0, 1}, {7, 7, 7}}));
  Image withAlpha = Filled(2, 1, {{200, 200, 200}});
  withAlpha.pixels[1].a = 0;
  h.Add(withAlpha);
  EXPECT_EQ(h.Size(), 5u);
  for (int colors : {5, 16, 256}) {
    std::vector<Rgb> palette = BuildPalette(h, colors);
    EXPECT_EQ(palette, (std::vector<Rgb>{{0, 0, 1}, {7, 7, 7}, {10, 20, 30}, {200, 200, 200}, {255, 0, 0}}));
    PaletteMapper mapper(palette);
    for (size_t i = 0; i < palette.size(); ++i) EXPECT_EQ(mapper.Map(palette[i]), static_cast<int>(i));
  }
}

TEST(PaletteTest, ManyColoursGiveExactlyTheAskedSize) {
  ColorHistogram h;
  for (int r = 0; r < 256; r += 8)
    for (int g = 0; g < 256; g += 8)
      for (int b = 0; b < 256; b += 32) h.Add(Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
  ASSERT_EQ(h.Size(), 32u * 32u * 8u);
  for (int colors : {1, 2, 16, 255, 256}) {
    SCOPED_TRACE(colors);
    std::vector<Rgb> palette = BuildPalette(h, colors);
    EXPECT_EQ(palette.size(), static_cast<size_t>(colors));
  }
  // Out of range counts are held to 1..256.
  EXPECT_EQ(BuildPalette(h, 0).size(), 1u);
  EXPECT_EQ(BuildPalette(h, 1000).size(), 256u);
  EXPECT_TRUE(BuildPalette(ColorHistogram(), 256).empty());
}

TEST(PaletteTest, PaletteFollowsWhereThePixelsAre) {
  // Two tight clusters, one far heavier; asked for two colours, each cluster gets its own.
  std::mt19937 rng(7);
  ColorHistogram h;
  for (int i = 0; i < 3000; ++i)
    h.Add(Rgb{static_cast<uint8_t>(200 + rng() % 11), static_cast<uint8_t>(rng() % 11), static_cast<uint8_t>(rng() % 11)});
  for (int i = 0; i < 300; ++i)
    h.Add(Rgb{static_cast<uint8_t>(rng() % 11), static_cast<uint8_t>(rng() % 11), static_cast<uint8_t>(240 + rng() % 11)});
  std::vector<Rgb> palette = BuildPalette(h, 2);
  ASSERT_EQ(palette.size(), 2u);
  std::sort(palette.begin(), palette.end(), [](Rgb a, Rgb b) { return a.b < b.b; });
  EXPECT_LE(Distance(palette[0], {205, 5, 5}), 3 * 2 * 2);
  EXPECT_LE(Distance(palette[1], {5, 5, 245}), 3 * 2 * 2);
}

TEST(PaletteTest, QuantisingAGradientKeepsTheErrorSmall) {
  // A smooth 64 x 64 x 4 colour cube mapped to 64 colours: every colour finds an entry close to it.
  ColorHistogram h;
  for (int r = 0; r < 64; ++r)
    for (int g = 0; g < 64; ++g)
      for (int b = 0; b < 4; ++b)
        h.Add(Rgb{static_cast<uint8_t>(r * 4), static_cast<uint8_t>(g * 4), static_cast<uint8_t>(b * 64)});
  std::vector<Rgb> palette = BuildPalette(h, 64);
  ASSERT_EQ(palette.size(), 64u);
  PaletteMapper mapper(palette);
  double total = 0;
  int worst = 0;
  for (const auto& [key, count] : h.Colors()) {
    Rgb c = Rgb::FromKey(key);
    int d = Distance(c, palette[static_cast<size_t>(mapper.Map(c))]);
    total += d;
    worst = std::max(worst, d);
  }
  // A 4 x 4 x 4 split of the cube would leave errors of about 32 per channel at worst.
  EXPECT_LT(total / static_cast<double>(h.Size()), 40.0 * 40.0);
  EXPECT_LT(worst, 3 * 64 * 64);
}

TEST(PaletteTest, MapperAgreesWithAFullSearch) {
  std::mt19937 rng(99);
  std::vector<Rgb> palette;
  for (int i = 0; i < 200; ++i)
    palette.push_back({static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())});
  palette.push_back(palette[17]);  // a repeated entry: the lower index wins
  PaletteMapper mapper(palette);
  for (int i = 0; i < 5000; ++i) {
    Rgb c{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
    ASSERT_EQ(mapper.Map(c), BruteNearest(palette, c));
    ASSERT_EQ(mapper.Map(c), BruteNearest(palette, c));  // answered from its memory the second time
  }
  EXPECT_EQ(mapper.Map(palette[17]), 17);
}

TEST(PaletteTest, ResultDependsOnlyOnTheColoursCounted) {
  std::mt19937 rng(5);
  std::vector<Rgb> colors;
  for (int i = 0; i < 5000; ++i)
    colors.push_back({static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng() % 64), static_cast<uint8_t>(rng())});
  ColorHistogram forward, backward;
  for (const auto& c : colors) forward.Add(c);
  for (auto it = colors.rbegin(); it != colors.rend(); ++it) backward.Add(*it);
  EXPECT_EQ(BuildPalette(forward, 100), BuildPalette(backward, 100));
}

TEST(PaletteTest, MapImageGivesEachPixelItsEntry) {
  std::vector<Rgb> palette{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
  PaletteMapper mapper(palette);
  Image img = Filled(4, 1, {{10, 10, 10}, {250, 240, 245}, {200, 30, 20}, {10, 10, 10}});
  EXPECT_EQ(mapper.MapImage(img), (std::vector<uint8_t>{0, 1, 2, 0}));
}
