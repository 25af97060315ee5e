// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texture results of the demo's sample track, made when the demo is made so that a run
// without textures finds the files its INI names.
#include <string>

namespace vpm {

/// Writes the palette (<project>.pal), the palette-mapped textures (<project>.cmp) and the
/// compressed textures (<project>.tex) into the project folder from every TGA file of the
/// texture folder, as a texture run of the sample models makes them: one palette of 256 colours
/// over all the textures, the textures in name order. Files already there are kept.
void WriteSampleTextureResults(const std::string& texturesFolderWin, const std::string& projectFolderWin,
                               const std::string& projectName);

}  // namespace vpm
