// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/TexFile.h"

#include <algorithm>

#include "textures/LittleEndian.h"
#include "textures/Lzw.h"
#include "textures/Mipmaps.h"

namespace vpm::textures {
namespace {

constexpr size_t kHeaderSize = 8;

// Size of mipmap level m of a width x height texture.
int LevelSize(int size, size_t level) {
  return std::max(1, size >> level);
}

size_t LevelCount(int width, int height) {
  size_t n = 1;
  while (LevelSize(width, n - 1) > 1 || LevelSize(height, n - 1) > 1) ++n;
  return n;
}

}  // namespace

TexEntry EncodeTexture(const std::string& name, const Image& image) {
  TexEntry entry{name.substr(0, 255), image.width, image.height, {}};
  for (const auto& level : MipChain(image)) entry.levels.push_back(LzwEncode(Pixels555(level)));
  return entry;
}

std::string WriteTex(const std::vector<TexEntry>& textures) {
  std::string out = "VTEX";
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(textures.size()));
  std::string records;
  const size_t tableEnd = kHeaderSize + 4 * textures.size();
  for (const auto& t : textures) {
    PutU32(out, static_cast<uint32_t>(tableEnd + records.size()));
    PutU8(records, static_cast<unsigned>(t.name.size()));
    records += t.name;
    PutU16(records, static_cast<unsigned>(t.width));
    PutU16(records, static_cast<unsigned>(t.height));
    PutU8(records, static_cast<unsigned>(t.levels.size()));
    for (const auto& level : t.levels) {
      PutU32(records, static_cast<uint32_t>(level.size()));
      records += level;
    }
  }
  return out + records;
}

std::optional<std::vector<TexTexture>> ReadTex(std::string_view bytes) {
  ByteReader in(bytes);
  if (in.Bytes(4) != "VTEX" || in.U16() != 1) return std::nullopt;
  const uint32_t count = in.U16();
  std::vector<uint32_t> offsets;
  for (uint32_t i = 0; i < count; ++i) offsets.push_back(in.U32());
  if (in.failed()) return std::nullopt;
  std::vector<TexTexture> textures;
  for (uint32_t offset : offsets) {
    in.Seek(offset);
    TexTexture t;
    t.name = std::string(in.Bytes(in.U8()));
    t.width = static_cast<int>(in.U16());
    t.height = static_cast<int>(in.U16());
    const size_t levels = in.U8();
    if (in.failed() || t.width < 1 || t.height < 1 || levels != LevelCount(t.width, t.height)) return std::nullopt;
    for (size_t m = 0; m < levels; ++m) {
      const size_t pixels = static_cast<size_t>(LevelSize(t.width, m)) * static_cast<size_t>(LevelSize(t.height, m));
      std::string_view stream = in.Bytes(in.U32());
      if (in.failed()) return std::nullopt;
      auto data = LzwDecode(stream, pixels * 2);
      if (!data || data->size() != pixels * 2) return std::nullopt;
      std::vector<uint16_t> words(pixels);
      for (size_t i = 0; i < pixels; ++i)
        words[i] =
            static_cast<uint16_t>(static_cast<uint8_t>((*data)[2 * i]) | static_cast<uint8_t>((*data)[2 * i + 1]) << 8);
      t.levels.push_back(std::move(words));
    }
    textures.push_back(std::move(t));
  }
  return textures;
}

}  // namespace vpm::textures
