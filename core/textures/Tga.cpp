// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/Tga.h"

#include <cstdint>

namespace vpm::textures {
namespace {

constexpr size_t kHeaderSize = 18;
constexpr int kTypeTrueColor = 2;
constexpr int kTypeTrueColorRle = 10;

uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint8_t Expand5(unsigned v) {
  return static_cast<uint8_t>((v << 3) | (v >> 2));
}

// One stored pixel (bytes in file order: blue, green, red[, alpha]) as Rgba.
Rgba DecodePixel(const unsigned char* p, int bytesPerPixel, bool alpha16) {
  Rgba c;
  if (bytesPerPixel == 2) {
    unsigned v = p[0] | p[1] << 8;
    c.r = Expand5((v >> 10) & 31);
    c.g = Expand5((v >> 5) & 31);
    c.b = Expand5(v & 31);
    c.a = alpha16 ? ((v & 0x8000) ? 255 : 0) : 255;
  } else {
    c.b = p[0];
    c.g = p[1];
    c.r = p[2];
    c.a = bytesPerPixel == 4 ? p[3] : 255;
  }
  return c;
}

void EncodePixel(const Rgba& c, int bytesPerPixel, std::string& out) {
  if (bytesPerPixel == 2) {
    unsigned v = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3) | (c.a >= 128 ? 0x8000 : 0);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
    return;
  }
  out += static_cast<char>(c.b);
  out += static_cast<char>(c.g);
  out += static_cast<char>(c.r);
  if (bytesPerPixel == 4) out += static_cast<char>(c.a);
}

// Two pixels are stored alike when their stored bytes are equal.
uint32_t StoredKey(const Rgba& c, int bytesPerPixel) {
  if (bytesPerPixel == 2) return (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3) | (c.a >= 128 ? 0x8000u : 0u);
  return static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b |
         (bytesPerPixel == 4 ? static_cast<uint32_t>(c.a) << 24 : 0u);
}

TgaResult Fail(std::string reason) {
  TgaResult r;
  r.error = std::move(reason);
  return r;
}

// The image's pixel at stored position i (rows in file order, each in file order).
size_t TargetIndex(size_t i, int width, int height, const TgaFormat& f) {
  size_t row = i / static_cast<size_t>(width), col = i % static_cast<size_t>(width);
  size_t y = f.topOrigin ? row : static_cast<size_t>(height) - 1 - row;
  size_t x = f.rightOrigin ? static_cast<size_t>(width) - 1 - col : col;
  return y * static_cast<size_t>(width) + x;
}

}  // namespace

TgaResult ReadTga(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return Fail("file too short for a TGA header");
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  const int idLength = u[0];
  const int colorMapType = u[1];
  const int imageType = u[2];
  const int mapLength = U16(bytes, 5);
  const int mapEntryBits = u[7];
  const int width = U16(bytes, 12);
  const int height = U16(bytes, 14);
  const int depth = u[16];
  const int descriptor = u[17];

  if (imageType != kTypeTrueColor && imageType != kTypeTrueColorRle)
    return Fail("not a true-colour TGA (image type " + std::to_string(imageType) + ")");
  if (colorMapType > 1) return Fail("bad colour map type " + std::to_string(colorMapType));
  if (depth != 15 && depth != 16 && depth != 24 && depth != 32)
    return Fail("unsupported pixel depth " + std::to_string(depth));
  if (width == 0 || height == 0)
    return Fail("image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  if (static_cast<long>(width) * height > kTgaMaxPixels)
    return Fail("image too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");

  TgaFormat format;
  format.bitsPerPixel = depth;
  format.rle = imageType == kTypeTrueColorRle;
  format.topOrigin = (descriptor & 0x20) != 0;
  format.rightOrigin = (descriptor & 0x10) != 0;
  const int bpp = (depth + 7) / 8;
  // Only 16-bit pixels have an alpha bit: the top bit of a 15-bit pixel is unused, whatever the
  // descriptor says.
  const bool alpha16 = depth == 16 && (descriptor & 0x0F) != 0;

  // A colour map in a true-colour file is skipped.
  size_t pos = kHeaderSize + static_cast<size_t>(idLength);
  if (colorMapType == 1) pos += static_cast<size_t>(mapLength) * ((mapEntryBits + 7) / 8);
  if (pos > bytes.size()) return Fail("header fields run past the end of the file");

  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const size_t remaining = bytes.size() - pos;
  if (!format.rle && remaining / bpp < count) return Fail("image data ends early");
  // A run-length packet of 1 + bpp bytes gives at most 128 pixels: a file too short for the
  // image is refused before anything is allocated.
  if (format.rle && remaining / (1 + static_cast<size_t>(bpp)) * 128 + 128 < count)
    return Fail("run-length data ends early");

  TgaResult r;
  r.format = format;
  r.image.width = width;
  r.image.height = height;
  r.image.pixels.resize(count);
  Rgba* out = r.image.pixels.data();
  const unsigned char* p = u + pos;
  const unsigned char* end = u + bytes.size();

  if (!format.rle) {
    for (size_t i = 0; i < count; ++i, p += bpp)
      out[TargetIndex(i, width, height, format)] = DecodePixel(p, bpp, alpha16);
  } else {
    for (size_t i = 0; i < count;) {
      if (p >= end) return Fail("run-length data ends early");
      const int header = *p++;
      const size_t n = static_cast<size_t>(header & 0x7F) + 1;
      if (header & 0x80) {
        if (end - p < bpp) return Fail("run-length data ends early");
        Rgba c = DecodePixel(p, bpp, alpha16);
        p += bpp;
        for (size_t k = 0; k < n && i < count; ++k, ++i) out[TargetIndex(i, width, height, format)] = c;
      } else {
        if (static_cast<size_t>(end - p) < n * bpp) return Fail("run-length data ends early");
        for (size_t k = 0; k < n; ++k, p += bpp)
          if (i < count) out[TargetIndex(i++, width, height, format)] = DecodePixel(p, bpp, alpha16);
      }
    }
  }
  r.ok = true;
  return r;
}

std::string WriteTga(const Image& image, const TgaFormat& format) {
  const int bpp = (format.bitsPerPixel + 7) / 8;
  std::string out(kHeaderSize, '\0');
  out[2] = static_cast<char>(format.rle ? kTypeTrueColorRle : kTypeTrueColor);
  out[12] = static_cast<char>(image.width & 0xFF);
  out[13] = static_cast<char>(image.width >> 8);
  out[14] = static_cast<char>(image.height & 0xFF);
  out[15] = static_cast<char>(image.height >> 8);
  out[16] = static_cast<char>(format.bitsPerPixel);
  int alphaBits = format.bitsPerPixel == 32 ? 8 : format.bitsPerPixel == 16 ? 1 : 0;
  out[17] = static_cast<char>(alphaBits | (format.topOrigin ? 0x20 : 0) | (format.rightOrigin ? 0x10 : 0));

  const size_t count = image.pixels.size();
  std::vector<Rgba> stored(count);
  for (size_t i = 0; i < count; ++i) stored[i] = image.pixels[TargetIndex(i, image.width, image.height, format)];
  auto same = [&](size_t a, size_t b) { return StoredKey(stored[a], bpp) == StoredKey(stored[b], bpp); };
  if (!format.rle) {
    for (const auto& c : stored) EncodePixel(c, bpp, out);
    return out;
  }
  for (size_t i = 0; i < count;) {
    size_t run = 1;
    while (i + run < count && run < 128 && same(i, i + run)) ++run;
    if (run >= 2) {
      out += static_cast<char>(0x80 | (run - 1));
      EncodePixel(stored[i], bpp, out);
      i += run;
      continue;
    }
    size_t raw = 1;  // pixels up to the next run of two equal ones
    while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) ++raw;
    out += static_cast<char>(raw - 1);
    for (size_t k = 0; k < raw; ++k) EncodePixel(stored[i + k], bpp, out);
    i += raw;
  }
  return out;
}

}  // namespace vpm::textures
