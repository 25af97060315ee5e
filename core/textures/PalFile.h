// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The palette file (PAL) the texture compiler writes: a Windows RIFF palette ("RIFF", "PAL ",
// one "data" chunk holding a logical palette, version 0x0300). See tools/makecmp/FORMATS.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textures/ColorTable.h"

namespace vpm::textures {

/// The PAL file's bytes for a palette of 1 to 65535 colours (flags bytes 0).
std::string WritePal(const std::vector<Rgb>& palette);

/// The colours of a PAL file; nullopt when it is not a well-formed RIFF palette.
std::optional<std::vector<Rgb>> ReadPal(std::string_view bytes);

}  // namespace vpm::textures
