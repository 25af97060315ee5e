// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Little-endian numbers in byte strings, for the texture compiler's output files.
#include <cstdint>
#include <string>
#include <string_view>

namespace vpm::textures {

inline void PutU8(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
}
inline void PutU16(std::string& out, unsigned v) {
  PutU8(out, v);
  PutU8(out, v >> 8);
}
inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

/// Reads numbers from a byte string; any read past the end sets failed() and gives 0.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  uint32_t U8() { return Take(1) ? static_cast<uint8_t>(bytes_[pos_ - 1]) : 0; }
  uint32_t U16() {
    uint32_t lo = U8();
    return lo | U8() << 8;
  }
  uint32_t U32() {
    uint32_t lo = U16();
    return lo | U16() << 16;
  }
  /// The next n bytes ("" when fewer are left).
  std::string_view Bytes(size_t n) { return Take(n) ? bytes_.substr(pos_ - n, n) : std::string_view(); }
  void Seek(size_t pos) {
    if (pos > bytes_.size())
      failed_ = true;
    else
      pos_ = pos;
  }
  size_t pos() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }
  bool failed() const { return failed_; }

 private:
  bool Take(size_t n) {
    if (failed_ || bytes_.size() - pos_ < n) {
      failed_ = true;
      return false;
    }
    pos_ += n;
    return true;
  }
  std::string_view bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace vpm::textures
