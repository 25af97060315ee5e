// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "textures/CmpFile.h"
#include "textures/Lzw.h"
#include "textures/Mipmaps.h"
#include "textures/PalFile.h"
#include "textures/TexFile.h"

using namespace vpm::textures;

namespace {

Image Make(int width, int height, std::vector<Rgba> pixels) { return Image{width, height, std::move(pixels)}; }

}  // namespace

TEST(TextureFilesTest, PalIsARiffPalette) {
  const std::string pal = WritePal({{1, 2, 3}, {250, 251, 252}});
  const std::string expected = std::string("RIFF") + std::string("\x18\0\0\0", 4) + "PAL data" +
                               std::string("\x0C\0\0\0", 4) + std::string("\0\x03\x02\0", 4) +
                               std::string("\x01\x02\x03\0", 4) + std::string("\xFA\xFB\xFC\0", 4);
  EXPECT_EQ(pal, expected);
  auto back = ReadPal(pal);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, (std::vector<Rgb>{{1, 2, 3}, {250, 251, 252}}));
  EXPECT_FALSE(ReadPal(pal.substr(0, pal.size() - 1)).has_value());
  EXPECT_FALSE(ReadPal("RIFX" + pal.substr(4)).has_value());
}

TEST(TextureFilesTest, CmpHoldsThePaletteAndEachTextureAsIndices) {
  CmpContents c;
  c.palette = {{0, 0, 0}, {255, 255, 255}};
  c.textures.push_back({"a.tga", 2, 1, {0, 1}});
  c.textures.push_back({"b.tga", 1, 2, {1, 1}});
  const std::string cmp = WriteCmp(c);
  const std::string expected = std::string("VCMP") + std::string("\x01\0\x02\0\x02\0\0\0", 8) +
                               std::string("\0\0\0\xFF\xFF\xFF", 6) + std::string("\x05", 1) + "a.tga" +
                               std::string("\x02\0\x01\0\0\x01", 6) + std::string("\x05", 1) + "b.tga" +
                               std::string("\x01\0\x02\0\x01\x01", 6);
  EXPECT_EQ(cmp, expected);
  auto back = ReadCmp(cmp);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->palette, c.palette);
  ASSERT_EQ(back->textures.size(), 2u);
  EXPECT_EQ(back->textures[1].name, "b.tga");
  EXPECT_EQ(back->textures[1].indices, (std::vector<uint8_t>{1, 1}));

  std::string badIndex = cmp;
  badIndex.back() = '\x02';  // the palette has two entries
  EXPECT_FALSE(ReadCmp(badIndex).has_value());
  EXPECT_FALSE(ReadCmp(cmp.substr(0, cmp.size() - 1)).has_value());
  EXPECT_FALSE(ReadCmp(cmp + "x").has_value());
}

TEST(TextureFilesTest, FiveFiveFiveWordsRoundEachChannel) {
  EXPECT_EQ(To555({0, 0, 0, 255}), 0);
  EXPECT_EQ(To555({255, 255, 255, 0}), 0x7FFF);  // alpha is not stored, bit 15 stays clear
  EXPECT_EQ(To555({255, 0, 0, 255}), 0x7C00);
  EXPECT_EQ(To555({0, 255, 0, 255}), 0x03E0);
  EXPECT_EQ(To555({4, 5, 132, 255}), (0 << 10) | (1 << 5) | 16);
}

TEST(TextureFilesTest, MipChainHalvesDownToOnePixel) {
  // 5 x 3: levels 5x3, 2x1, 1x1; odd edges are left out of the level below, as the halving says.
  Image img = Make(5, 3, std::vector<Rgba>(15, Rgba{0, 0, 0, 255}));
  img.at(0, 0) = {100, 0, 0, 255};
  img.at(1, 1) = {0, 200, 0, 255};
  img.at(2, 0) = {0, 0, 41, 255};
  std::vector<Image> chain = MipChain(img);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[1].width, 2);
  EXPECT_EQ(chain[1].height, 1);
  EXPECT_EQ(chain[1].at(0, 0), (Rgba{25, 50, 0, 255}));
  EXPECT_EQ(chain[1].at(1, 0), (Rgba{0, 0, 10, 255}));  // 41 / 4 rounded
  EXPECT_EQ(chain[2].at(0, 0), (Rgba{13, 25, 5, 255}));
  EXPECT_EQ(MipChain(Make(1, 1, {{1, 2, 3, 4}})).size(), 1u);
  EXPECT_EQ(MipChain(Make(256, 256, std::vector<Rgba>(65536))).size(), 9u);
}

TEST(TextureFilesTest, TexKeepsEveryLevelOfEveryTexture) {
  Image a = Make(4, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255},
                        {0, 0, 0, 255}, {8, 8, 8, 255}, {16, 16, 16, 255}, {24, 24, 24, 255}});
  Image b = Make(1, 3, {{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}});
  const std::string tex = WriteTex({EncodeTexture("a.tga", a), EncodeTexture("b.tga", b)});
  // Header: magic, version 1, two textures, the offset of each record.
  EXPECT_EQ(tex.substr(0, 12), std::string("VTEX\x01\0\x02\0\x10\0\0\0", 12));
  auto back = ReadTex(tex);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 2u);
  const TexTexture& ta = (*back)[0];
  EXPECT_EQ(ta.name, "a.tga");
  EXPECT_EQ(ta.width, 4);
  EXPECT_EQ(ta.height, 2);
  std::vector<Image> chain = MipChain(a);
  ASSERT_EQ(ta.levels.size(), chain.size());
  for (size_t m = 0; m < chain.size(); ++m) {
    ASSERT_EQ(ta.levels[m].size(), chain[m].pixels.size());
    for (size_t i = 0; i < chain[m].pixels.size(); ++i) EXPECT_EQ(ta.levels[m][i], To555(chain[m].pixels[i]));
  }
  EXPECT_EQ(ta.levels[0][0], 0x7C00);
  EXPECT_EQ((*back)[1].levels.size(), 2u);  // 1 x 3, then 1 x 1
  // The second record starts where the table says, with its name.
  const uint32_t second = static_cast<uint8_t>(tex[12]) | static_cast<uint8_t>(tex[13]) << 8;
  EXPECT_EQ(tex.substr(second, 6), std::string("\x05") + "b.tga");

  EXPECT_FALSE(ReadTex(tex.substr(0, tex.size() - 3)).has_value());
  std::string wrongLevels = tex;
  wrongLevels[16 + 1 + 5 + 4] = 7;  // first record's level count
  EXPECT_FALSE(ReadTex(wrongLevels).has_value());
}
