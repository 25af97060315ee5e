// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as 24-bit keys and a small open-addressing table keyed by them, for counting the
// colours of many textures and remembering each colour's palette index.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vpm::textures {

/// An opaque colour; Key() packs it as 0xRRGGBB.
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  uint32_t Key() const { return static_cast<uint32_t>(r) << 16 | g << 8 | b; }
  static Rgb FromKey(uint32_t key) {
    return {static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key)};
  }
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// Maps 0xRRGGBB keys to a 64-bit value; grows as needed.
class ColorTable {
 public:
  ColorTable();
  /// The value slot of a key, created with 0 when missing.
  uint64_t& operator[](uint32_t key);
  /// The value of a key, or nullptr when missing.
  const uint64_t* Find(uint32_t key) const;
  size_t Size() const { return size_; }
  /// Every (key, value) pair, sorted by key.
  std::vector<std::pair<uint32_t, uint64_t>> Sorted() const;

 private:
  void Grow();
  std::vector<uint32_t> keys_;  // key | kUsed, 0 = free
  std::vector<uint64_t> values_;
  size_t size_ = 0;
  size_t mask_ = 0;
};

}  // namespace vpm::textures
