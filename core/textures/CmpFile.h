// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The palette-mapped companion file (CMP) the texture compiler writes beside the palette: the
// palette again and every texture as palette indices. See tools/makecmp/FORMATS.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textures/ColorTable.h"

namespace vpm::textures {

/// One texture as palette indices, rows from the top.
struct MappedTexture {
  std::string name;  ///< the TGA file's name, at most 255 bytes
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  ///< width x height entries
};

struct CmpContents {
  std::vector<Rgb> palette;  ///< 1 to 256 colours
  std::vector<MappedTexture> textures;
};

/// The CMP file's bytes. Names longer than 255 bytes are cut.
std::string WriteCmp(const CmpContents& contents);

/// The contents of a CMP file; nullopt when it is damaged (wrong magic or version, sizes that
/// do not add up, an index outside the palette).
std::optional<CmpContents> ReadCmp(std::string_view bytes);

}  // namespace vpm::textures
