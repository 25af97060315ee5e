// SPDX-License-Identifier: GPL-3.0-or-later
// The TGA fuzz case: the texture compiler stand-in's reader and encoders on an arbitrary file (see
// ReaderFuzzCases.h).
#include <string>
#include <string_view>

#include "support/ReaderFuzzCases.h"
#include "textures/Mipmaps.h"
#include "textures/Palette.h"
#include "textures/TexFile.h"
#include "textures/Tga.h"

namespace vpm::test {

using namespace vpm::textures;

std::string RunTgaFuzzCase(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TgaResult r = ReadTga(bytes);
  if (!r.ok) return r.error.empty() ? "a refused TGA file gives no reason" : "";
  if (!r.error.empty()) return "a TGA file read as good gives a reason too";
  const Image& image = r.image;
  if (image.width <= 0 || image.height <= 0) return "a TGA file read as good has no pixels";
  if (static_cast<long>(image.width) * image.height > kTgaMaxPixels) return "an image over the size limit was read";
  if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return "the image's pixels do not match its size";

  // What was read comes back the same through the writer, in the format it was stored in.
  const TgaResult again = ReadTga(WriteTga(image, r.format));
  if (!again.ok) return "a written TGA file cannot be read back: " + again.error;
  if (again.image.width != image.width || again.image.height != image.height || again.image.pixels != image.pixels)
    return "a TGA file written and read back differs";

  // The stand-in's steps for a texture: mipmaps, the compressed texture file, the palette.
  if (static_cast<long>(image.width) * image.height > 64L * 64L) return "";
  const std::vector<Image> chain = MipChain(image);
  if (chain.empty() || chain.back().width != 1 || chain.back().height != 1)
    return "the mipmap chain does not end at one pixel";
  const auto tex = ReadTex(WriteTex({EncodeTexture("fuzz.tga", image)}));
  if (!tex || tex->size() != 1) return "a compressed texture file cannot be read back";
  const TexTexture& t = tex->front();
  if (t.width != image.width || t.height != image.height || t.levels.size() != chain.size())
    return "a compressed texture read back has another size or level count";
  for (size_t level = 0; level < chain.size(); ++level) {
    const std::string words = Pixels555(chain[level]);
    if (t.levels[level].size() * 2 != words.size()) return "a compressed texture level has another pixel count";
    for (size_t i = 0; i < t.levels[level].size(); ++i) {
      const auto stored =
          static_cast<uint16_t>(static_cast<uint8_t>(words[2 * i]) | static_cast<uint8_t>(words[2 * i + 1]) << 8);
      if (t.levels[level][i] != stored) return "a compressed texture level reads back other pixels";
    }
  }
  ColorHistogram histogram;
  histogram.Add(image);
  const std::vector<Rgb> palette = BuildPalette(histogram, 16, 1);
  if (palette.empty() || palette.size() > 16) return "the palette has no colours or too many";
  return "";
}

}  // namespace vpm::test
