// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/Tga.h"

#include <gtest/gtest.h>

#include <random>

using namespace vpm::textures;

namespace {

uint8_t Expand5(int v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

// A small image whose every pixel differs and survives 16-bit storage unchanged.
Image Pattern(int width, int height, bool withAlpha) {
  Image img;
  img.width = width;
  img.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      img.pixels.push_back({Expand5(x * 3 + 1), Expand5(y * 5 + 2), Expand5((x + y) % 32),
                            static_cast<uint8_t>(withAlpha && (x + y) % 2 ? 0 : 255)});
  return img;
}

std::string Header(int type, int width, int height, int depth, int descriptor, int idLength = 0, int mapType = 0,
                   int mapLength = 0, int mapBits = 0) {
  std::string h(18, '\0');
  h[0] = static_cast<char>(idLength);
  h[1] = static_cast<char>(mapType);
  h[2] = static_cast<char>(type);
  h[5] = static_cast<char>(mapLength & 0xFF);
  h[6] = static_cast<char>(mapLength >> 8);
  h[7] = static_cast<char>(mapBits);
  h[12] = static_cast<char>(width & 0xFF);
  h[13] = static_cast<char>(width >> 8);
  h[14] = static_cast<char>(height & 0xFF);
  h[15] = static_cast<char>(height >> 8);
  h[16] = static_cast<char>(depth);
  h[17] = static_cast<char>(descriptor);
  return h;
}

std::string Bgr(uint8_t r, uint8_t g, uint8_t b) { return {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)}; }

}  // namespace

TEST(TgaTest, EveryStoredFormatReadsBackTheSameImage) {
  // Runs of equal pixels (some crossing rows) mixed with distinct ones, so RLE uses both packets.
  Image img = Pattern(7, 5, true);
  for (int x = 2; x < 7; ++x) img.at(x, 1) = img.at(0, 2);
  img.at(0, 2) = img.at(1, 2) = img.at(0, 2);
  for (int bits : {15, 16, 24, 32}) {
    for (bool rle : {false, true}) {
      for (bool top : {false, true}) {
        for (bool right : {false, true}) {
          TgaFormat f{bits, rle, top, right};
          SCOPED_TRACE(testing::Message() << bits << " bits, rle " << rle << ", top " << top << ", right " << right);
          TgaResult r = ReadTga(WriteTga(img, f));
          ASSERT_TRUE(r.ok) << r.error;
          EXPECT_EQ(r.format.bitsPerPixel, bits);
          EXPECT_EQ(r.format.rle, rle);
          EXPECT_EQ(r.format.topOrigin, top);
          EXPECT_EQ(r.format.rightOrigin, right);
          ASSERT_EQ(r.image.width, 7);
          ASSERT_EQ(r.image.height, 5);
          for (size_t i = 0; i < img.pixels.size(); ++i) {
            Rgba want = img.pixels[i];
            if (bits == 24 || bits == 15) want.a = 255;  // no alpha stored
            ASSERT_EQ(r.image.pixels[i], want) << "pixel " << i;
          }
        }
      }
    }
  }
}

TEST(TgaTest, HandMadeUncompressedFileStartsAtTheBottomLeft) {
  // 2 x 2, 24 bits, origin lower left: the stored rows are bottom first.
  std::string file = Header(2, 2, 2, 24, 0) + Bgr(1, 2, 3) + Bgr(4, 5, 6) + Bgr(7, 8, 9) + Bgr(10, 11, 12);
  TgaResult r = ReadTga(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.image.at(0, 0), (Rgba{7, 8, 9, 255}));
  EXPECT_EQ(r.image.at(1, 0), (Rgba{10, 11, 12, 255}));
  EXPECT_EQ(r.image.at(0, 1), (Rgba{1, 2, 3, 255}));
  EXPECT_EQ(r.image.at(1, 1), (Rgba{4, 5, 6, 255}));
}

TEST(TgaTest, HandMadeRunLengthFileWithAPacketAcrossRows) {
  // 3 x 2, top-left origin: a run of 4 (the first row and one pixel of the second), then 2 raw.
  std::string file = Header(10, 3, 2, 24, 0x20) + "\x83" + Bgr(200, 100, 50) + "\x01" + Bgr(1, 2, 3) + Bgr(4, 5, 6);
  TgaResult r = ReadTga(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.format.rle);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(r.image.at(x, 0), (Rgba{200, 100, 50, 255}));
  EXPECT_EQ(r.image.at(0, 1), (Rgba{200, 100, 50, 255}));
  EXPECT_EQ(r.image.at(1, 1), (Rgba{1, 2, 3, 255}));
  EXPECT_EQ(r.image.at(2, 1), (Rgba{4, 5, 6, 255}));
}

TEST(TgaTest, SixteenBitAlphaOnlyWhenTheDescriptorAnnouncesIt) {
  // Pure red with the top bit clear, then set; once without alpha bits, once with one.
  const std::string pixels = std::string("\x00\x7C", 2) + std::string("\x00\xFC", 2);
  TgaResult noAlpha = ReadTga(Header(2, 2, 1, 16, 0x20) + pixels);
  TgaResult withAlpha = ReadTga(Header(2, 2, 1, 16, 0x21) + pixels);
  ASSERT_TRUE(noAlpha.ok && withAlpha.ok);
  EXPECT_EQ(noAlpha.image.at(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(noAlpha.image.at(1, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(withAlpha.image.at(0, 0), (Rgba{255, 0, 0, 0}));
  EXPECT_EQ(withAlpha.image.at(1, 0), (Rgba{255, 0, 0, 255}));
  // A 15-bit pixel has no alpha bit even when the descriptor announces one: its top bit is unused.
  TgaResult fifteen = ReadTga(Header(2, 2, 1, 15, 0x21) + pixels);
  ASSERT_TRUE(fifteen.ok) << fifteen.error;
  EXPECT_EQ(fifteen.image.at(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(fifteen.image.at(1, 0), (Rgba{255, 0, 0, 255}));
}

TEST(TgaTest, ImageIdAndAColourMapAreSkipped) {
  // A 32-bit image with a 3-byte id and a two-entry 24-bit colour map before its pixels.
  std::string file = Header(2, 1, 1, 32, 0x28, 3, 1, 2, 24) + "abc" + Bgr(9, 9, 9) + Bgr(8, 8, 8) +
                     std::string("\x30\x20\x10\x80", 4);
  TgaResult r = ReadTga(file);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.image.at(0, 0), (Rgba{0x10, 0x20, 0x30, 0x80}));
}

TEST(TgaTest, DamagedAndUnsupportedFilesSayWhy) {
  const std::string good = WriteTga(Pattern(4, 4, false), {24, false, false, false});
  const std::string goodRle = WriteTga(Pattern(4, 4, false), {24, true, false, false});
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty", "", "file too short for a TGA header"},
      {"17 bytes", good.substr(0, 17), "file too short for a TGA header"},
      {"colour-mapped", Header(1, 2, 2, 8, 0, 0, 1, 2, 24) + std::string(10, '\0'), "not a true-colour TGA (image type 1)"},
      {"greyscale", Header(3, 2, 2, 8, 0) + "abcd", "not a true-colour TGA (image type 3)"},
      {"no image", Header(0, 0, 0, 0, 0), "not a true-colour TGA (image type 0)"},
      {"bad map type", Header(2, 1, 1, 24, 0, 0, 7) + Bgr(1, 1, 1), "bad colour map type 7"},
      {"8-bit true colour", Header(2, 2, 2, 8, 0) + "abcd", "unsupported pixel depth 8"},
      {"zero width", Header(2, 0, 5, 24, 0), "image has no pixels (0 x 5)"},
      {"too large", Header(2, 5000, 5000, 24, 0), "image too large (5000 x 5000)"},
      {"pixels cut", good.substr(0, good.size() - 1), "image data ends early"},
      {"run-length cut", goodRle.substr(0, goodRle.size() - 2), "run-length data ends early"},
      {"huge run-length claim", Header(10, 4096, 4096, 24, 0) + "\xFF" + Bgr(1, 2, 3), "run-length data ends early"},
      {"id past the end", Header(2, 1, 1, 24, 0, 200), "header fields run past the end of the file"},
      {"map past the end", Header(2, 1, 1, 24, 0, 0, 1, 500, 24) + Bgr(1, 2, 3), "header fields run past the end of the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TgaResult r = ReadTga(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.image.pixels.empty());
  }
}

TEST(TgaTest, RunsPastTheImageEndAreIgnored) {
  // 2 x 1 image, one run packet of 5.
  TgaResult r = ReadTga(Header(10, 2, 1, 24, 0) + "\x84" + Bgr(5, 6, 7));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.image.pixels, (std::vector<Rgba>(2, Rgba{5, 6, 7, 255})));
}

// Robustness: garbage and damaged copies of good files never crash the reader, never allocate
// beyond what the file could hold, and a file it accepts has all its pixels.
TEST(TgaTest, GarbageNeverCrashesTheReader) {
  std::mt19937 rng(20240607);
  auto byte = [&] { return static_cast<char>(rng() & 0xFF); };
  std::vector<std::string> seeds;
  for (int bits : {16, 24, 32})
    for (bool rle : {false, true}) seeds.push_back(WriteTga(Pattern(9, 6, true), {bits, rle, rle, false}));

  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string data;
    switch (i % 4) {
      case 0: {  // pure garbage
        data.resize(rng() % 300);
        for (char& c : data) c = byte();
        break;
      }
      case 1: {  // a plausible header over garbage
        data = Header(rng() % 2 ? 2 : 10, rng() % 70, rng() % 70, std::vector<int>{15, 16, 24, 32}[rng() % 4],
                      static_cast<int>(rng() & 0xFF), static_cast<int>(rng() % 8), static_cast<int>(rng() % 2));
        data.resize(18 + rng() % 2000);
        for (size_t k = 18; k < data.size(); ++k) data[k] = byte();
        break;
      }
      case 2: {  // a good file with bytes flipped
        data = seeds[rng() % seeds.size()];
        for (int k = 0, n = 1 + static_cast<int>(rng() % 8); k < n; ++k) data[rng() % data.size()] = byte();
        break;
      }
      default: {  // a good file cut short
        data = seeds[rng() % seeds.size()];
        data.resize(rng() % data.size());
        break;
      }
    }
    TgaResult r = ReadTga(data);
    if (r.ok) {
      ++accepted;
      ASSERT_EQ(r.image.pixels.size(), static_cast<size_t>(r.image.width) * r.image.height);
      ASSERT_GT(r.image.width, 0);
      ASSERT_GT(r.image.height, 0);
    } else {
      ASSERT_FALSE(r.error.empty());
    }
  }
  EXPECT_GT(accepted, 0);  // the mix reaches the decoding paths, not only the header checks
}
