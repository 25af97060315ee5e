// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Models with textures for texture runs: an SLT file naming its texture maps and small valid
// TGA files for them, in a UserModels folder of a TempDir.
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace vpm::test {

/// Writes `userModels`/`name`.slt naming `textures` (paths relative to UserModels) as its
/// materials, in order.
void WriteSlt(const TempDir& dir, const std::string& userModels, const std::string& name,
              const std::vector<std::string>& textures);

/// An uncompressed 24-bit TGA of `size` x `size` pixels, shades of a colour made from `seed`.
std::string SmallTga(int seed, int size = 8);

}  // namespace vpm::test
