// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/Lzw.h"

#include <cstdint>
#include <vector>

namespace vpm::textures {
namespace {

constexpr int kClear = 256;
constexpr int kEnd = 257;
constexpr int kFirst = 258;
constexpr int kLimit = 4096;  // 12-bit codes
constexpr int kMinWidth = 9;

// Bits needed for the largest code the reader can meet, at least 9.
int WidthFor(int largest) {
  int width = kMinWidth;
  while (width < 12 && largest >= (1 << width)) ++width;
  return width;
}

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(int code, int width) {
    acc_ |= static_cast<uint64_t>(code) << bits_;
    bits_ += width;
    while (bits_ >= 8) {
      out_ += static_cast<char>(acc_ & 0xFF);
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  void Flush() {
    if (bits_ > 0) out_ += static_cast<char>(acc_ & 0xFF);
    acc_ = 0;
    bits_ = 0;
  }

 private:
  std::string& out_;
  uint64_t acc_ = 0;
  int bits_ = 0;
};

// The writer's string table: (prefix code, next byte) -> code, hashed. One 64-bit slot holds
// the table generation (upper half), the 20-bit key and the 12-bit code, so a lookup touches one
// word; a clear only starts a new generation.
class EncodeTable {
 public:
  EncodeTable() : slots_(kSize, 0) {}
  void Clear() { ++generation_; }
  int Find(uint32_t key) const {
    for (size_t i = Hash(key);; i = (i + 1) & (kSize - 1)) {
      const uint64_t slot = slots_[i];
      if (slot >> 32 != generation_) return -1;
      if ((slot >> 12 & 0xFFFFF) == key) return static_cast<int>(slot & 0xFFF);
    }
  }
  void Insert(uint32_t key, int code) {
    size_t i = Hash(key);
    while (slots_[i] >> 32 == generation_) i = (i + 1) & (kSize - 1);
    slots_[i] =
        static_cast<uint64_t>(generation_) << 32 | static_cast<uint64_t>(key) << 12 | static_cast<uint64_t>(code);
  }

 private:
  static constexpr size_t kSize = 8192;  // twice the codes: short probe runs
  static size_t Hash(uint32_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (kSize - 1); }
  std::vector<uint64_t> slots_;
  uint32_t generation_ = 1;
};

}  // namespace

std::string LzwEncode(std::string_view data) {
  std::string out;
  out.reserve(data.size() / 2 + 16);
  BitWriter bits(out);
  EncodeTable table;
  int next = kFirst;
  bits.Put(kClear, kMinWidth);
  if (!data.empty()) {
    int prefix = static_cast<uint8_t>(data[0]);
    for (size_t i = 1; i < data.size(); ++i) {
      const int c = static_cast<uint8_t>(data[i]);
      const uint32_t key = static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(c);
      const int code = table.Find(key);
      if (code >= 0) {
        prefix = code;
        continue;
      }
      // The reader has one entry less than we have at this point (it adds ours with its next code).
      bits.Put(prefix, WidthFor(next - 1));
      table.Insert(key, next++);
      if (next == kLimit) {
        bits.Put(kClear, WidthFor(next - 1));
        table.Clear();
        next = kFirst;
      }
      prefix = c;
    }
    bits.Put(prefix, WidthFor(next - 1));
    // After the last code the reader has added its entry for the code before it, if any.
    if (next > kFirst) ++next;
  }
  bits.Put(kEnd, WidthFor(next - 1));
  bits.Flush();
  return out;
}

std::optional<std::string> LzwDecode(std::string_view stream, size_t maxSize) {
  std::vector<uint16_t> prefix(kLimit);
  std::vector<uint8_t> suffix(kLimit), first(kLimit);
  std::vector<uint16_t> length(kLimit);
  for (int i = 0; i < 256; ++i) {
    suffix[i] = first[i] = static_cast<uint8_t>(i);
    length[i] = 1;
  }
  std::string out;
  std::vector<uint8_t> scratch(kLimit);
  int next = kFirst;
  int previous = -1;  // no code since the last clear
  uint64_t acc = 0;
  int bits = 0;
  size_t pos = 0;

  // Appends a defined code's string to the output.
  auto emit = [&](int code) -> bool {
    const size_t n = length[code];
    if (out.size() + n > maxSize) return false;
    for (size_t k = n; k-- > 0;) {
      scratch[k] = suffix[code];
      code = prefix[code];
    }
    out.append(reinterpret_cast<const char*>(scratch.data()), n);
    return true;
  };

  while (true) {
    const int width = WidthFor(previous < 0 ? next - 1 : std::min(next, kLimit - 1));
    while (bits < width) {
      if (pos >= stream.size()) return std::nullopt;  // no end code
      acc |= static_cast<uint64_t>(static_cast<uint8_t>(stream[pos++])) << bits;
      bits += 8;
    }
    const int code = static_cast<int>(acc & ((1u << width) - 1));
    acc >>= width;
    bits -= width;

    if (code == kEnd) return out;
    if (code == kClear) {
      next = kFirst;
      previous = -1;
      continue;
    }
    if (previous < 0) {
      if (code > 255) return std::nullopt;
      if (!emit(code)) return std::nullopt;
      previous = code;
      continue;
    }
    if (code > next || (code == next && next >= kLimit)) return std::nullopt;
    const bool known = code < next;
    const uint8_t head = known ? first[code] : first[previous];
    if (next < kLimit) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = head;
      first[next] = first[previous];
      length[next] = static_cast<uint16_t>(length[previous] + 1);
      ++next;
    }
    if (!emit(code)) return std::nullopt;
    previous = code;
  }
}

}  // namespace vpm::textures
