// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/PalFile.h"

#include "textures/LittleEndian.h"

namespace vpm::textures {

std::string WritePal(const std::vector<Rgb>& palette) {
  const uint32_t dataSize = 4 + 4 * static_cast<uint32_t>(palette.size());
  std::string out = "RIFF";
  PutU32(out, 4 + 8 + dataSize);  // "PAL " and the data chunk
  out += "PAL data";
  PutU32(out, dataSize);
  PutU16(out, 0x0300);
  PutU16(out, static_cast<unsigned>(palette.size()));
  for (const auto& c : palette) {
    PutU8(out, c.r);
    PutU8(out, c.g);
    PutU8(out, c.b);
    PutU8(out, 0);
  }
  return out;
}

std::optional<std::vector<Rgb>> ReadPal(std::string_view bytes) {
  ByteReader in(bytes);
  if (in.Bytes(4) != "RIFF") return std::nullopt;
  const uint32_t riffSize = in.U32();
  if (in.Bytes(8) != "PAL data" || riffSize != bytes.size() - 8) return std::nullopt;
  const uint32_t dataSize = in.U32();
  const uint32_t version = in.U16();
  const uint32_t count = in.U16();
  if (in.failed() || version != 0x0300 || dataSize != 4 + 4 * count || in.left() != 4 * count) return std::nullopt;
  std::vector<Rgb> palette;
  for (uint32_t i = 0; i < count; ++i) {
    Rgb c{static_cast<uint8_t>(in.U8()), static_cast<uint8_t>(in.U8()), static_cast<uint8_t>(in.U8())};
    in.U8();
    palette.push_back(c);
  }
  return palette;
}

}  // namespace vpm::textures
