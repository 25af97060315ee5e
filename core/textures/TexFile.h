// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compressed texture file (TEX) in the "CompressedLZW555MM" format: every texture as 5-5-5
// pixels with its mipmap chain, each level compressed with LZW. See tools/makecmp/FORMATS.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textures/Image.h"

namespace vpm::textures {

/// The output format name the job file gives for this file.
inline constexpr const char* kTexFormatLzw555Mipmapped = "CompressedLZW555MM";

/// One texture ready for the file: its name, size and compressed levels.
struct TexEntry {
  std::string name;  ///< the TGA file's name, at most 255 bytes
  int width = 0;
  int height = 0;
  std::vector<std::string> levels;  ///< LZW streams of the 5-5-5 pixels, largest level first
};

/// Builds a texture's entry: mipmap chain, 5-5-5 pixels, LZW per level. Names are cut to 255.
TexEntry EncodeTexture(const std::string& name, const Image& image);

/// The TEX file's bytes for these textures (at most 65535).
std::string WriteTex(const std::vector<TexEntry>& textures);

/// One texture read back: its levels as 5-5-5 words, rows from the top.
struct TexTexture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint16_t>> levels;
};

/// Reads and decompresses a TEX file; nullopt when anything in it is damaged.
std::optional<std::vector<TexTexture>> ReadTex(std::string_view bytes);

}  // namespace vpm::textures
