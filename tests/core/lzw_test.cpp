// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/Lzw.h"

#include <gtest/gtest.h>

#include <random>

using namespace vpm::textures;

namespace {

// Packs codes of the given widths from the least significant bit up, as the format says.
std::string Pack(const std::vector<std::pair<int, int>>& codes) {
  std::string out;
  uint64_t acc = 0;
  int bits = 0;
  for (auto [code, width] : codes) {
    acc |= static_cast<uint64_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      out += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits) out += static_cast<char>(acc & 0xFF);
  return out;
}

std::string RandomBytes(size_t n, unsigned seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() % static_cast<unsigned>(alphabet));
  return s;
}

}  // namespace

TEST(LzwTest, RoundTripsEveryKindOfInput) {
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  std::string gradient;  // 5-5-5 words of a smooth ramp, as texture levels look
  for (int i = 0; i < 65536; ++i) {
    unsigned v = ((i / 256) % 32) << 10 | ((i / 8) % 32) << 5 | (i % 32);
    gradient += static_cast<char>(v & 0xFF);
    gradient += static_cast<char>(v >> 8);
  }
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"two bytes", "xy"},
      {"KwKwK", "ABABABABABABABAB"},
      {"all byte values", allBytes + allBytes},
      {"one million zeros", std::string(1000000, '\0')},
      {"random bytes (the table fills and clears many times)", RandomBytes(300000, 1)},
      {"few symbols", RandomBytes(200000, 2, 3)},
      {"555 gradient", gradient},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string packed = LzwEncode(c.data);
    auto back = LzwDecode(packed, c.data.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.data);
  }
}

TEST(LzwTest, StreamLayoutIsTheDocumentedOne) {
  // "ABABABA": clear, A, B, AB (258), ABA (260), end; all 9 bits wide this early.
  EXPECT_EQ(LzwEncode("ABABABA"), Pack({{256, 9}, {65, 9}, {66, 9}, {258, 9}, {260, 9}, {257, 9}}));
  EXPECT_EQ(LzwEncode(""), Pack({{256, 9}, {257, 9}}));
  // Codes widen to 10 bits once the reader can meet code 512.
  auto decoded = LzwDecode(Pack({{256, 9}, {65, 9}, {257, 9}}), 10);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, "A");
}

TEST(LzwTest, RepetitiveDataShrinks) {
  const std::string zeros(200000, '\0');
  EXPECT_LT(LzwEncode(zeros).size(), 4000u);
}

TEST(LzwTest, DamagedStreamsAreRefused) {
  const std::string good = LzwEncode("hello hello hello hello");
  struct Case {
    const char* what;
    std::string stream;
    size_t maxSize;
  } cases[] = {
      {"empty stream", "", 100},
      {"no end code", good.substr(0, good.size() - 2), 100},
      {"code not yet defined", Pack({{256, 9}, {65, 9}, {300, 9}, {257, 9}}), 100},
      {"string code right after a clear", Pack({{256, 9}, {258, 9}, {257, 9}}), 100},
      {"more output than allowed", good, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(LzwDecode(c.stream, c.maxSize).has_value());
  }
}

TEST(LzwTest, GarbageNeverCrashesTheDecoder) {
  std::mt19937 rng(11);
  for (int i = 0; i < 3000; ++i) {
    std::string junk = RandomBytes(rng() % 600, static_cast<unsigned>(i) + 100);
    if (i % 2) {
      junk = LzwEncode(RandomBytes(rng() % 2000, static_cast<unsigned>(i)));
      junk[rng() % junk.size()] ^= 0x55;
    }
    auto out = LzwDecode(junk, 5000);
    if (out) {
      ASSERT_LE(out->size(), 5000u);
    }
  }
}
