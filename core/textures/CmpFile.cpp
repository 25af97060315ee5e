// SPDX-License-Identifier: GPL-3.0-or-later
#include "textures/CmpFile.h"

#include "textures/LittleEndian.h"

namespace vpm::textures {

std::string WriteCmp(const CmpContents& contents) {
  std::string out = "VCMP";
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(contents.palette.size()));
  PutU16(out, static_cast<unsigned>(contents.textures.size()));
  PutU16(out, 0);
  for (const auto& c : contents.palette) {
    PutU8(out, c.r);
    PutU8(out, c.g);
    PutU8(out, c.b);
  }
  for (const auto& t : contents.textures) {
    const std::string name = t.name.substr(0, 255);
    PutU8(out, static_cast<unsigned>(name.size()));
    out += name;
    PutU16(out, static_cast<unsigned>(t.width));
    PutU16(out, static_cast<unsigned>(t.height));
    out.append(reinterpret_cast<const char*>(t.indices.data()), t.indices.size());
  }
  return out;
}

std::optional<CmpContents> ReadCmp(std::string_view bytes) {
  ByteReader in(bytes);
  if (in.Bytes(4) != "VCMP" || in.U16() != 1) return std::nullopt;
  const uint32_t colors = in.U16();
  const uint32_t count = in.U16();
  in.U16();
  if (in.failed() || colors < 1 || colors > 256) return std::nullopt;
  CmpContents contents;
  for (uint32_t i = 0; i < colors; ++i)
    contents.palette.push_back(
        {static_cast<uint8_t>(in.U8()), static_cast<uint8_t>(in.U8()), static_cast<uint8_t>(in.U8())});
  for (uint32_t i = 0; i < count && !in.failed(); ++i) {
    MappedTexture t;
    t.name = std::string(in.Bytes(in.U8()));
    t.width = static_cast<int>(in.U16());
    t.height = static_cast<int>(in.U16());
    std::string_view data = in.Bytes(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    if (in.failed()) return std::nullopt;
    t.indices.assign(data.begin(), data.end());
    for (uint8_t index : t.indices)
      if (index >= colors) return std::nullopt;
    contents.textures.push_back(std::move(t));
  }
  if (in.failed() || in.left() != 0) return std::nullopt;
  return contents;
}

}  // namespace vpm::textures
