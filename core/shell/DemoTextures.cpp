// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DemoTextures.h"

#include <vector>

#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "textures/CmpFile.h"
#include "textures/PalFile.h"
#include "textures/Palette.h"
#include "textures/TexFile.h"
#include "textures/Tga.h"

namespace vpm {

void WriteSampleTextureResults(const std::string& texturesFolder, const std::string& projectFolder,
                               const std::string& p) {
  using namespace textures;
  const std::string pal = platform::JoinWinPath(projectFolder, p + ".pal");
  const std::string cmp = platform::JoinWinPath(projectFolder, p + ".cmp");
  const std::string tex = platform::JoinWinPath(projectFolder, p + ".tex");
  if (platform::FileExists(pal) && platform::FileExists(cmp) && platform::FileExists(tex)) return;

  struct Named {
    std::string name;
    Image image;
  };
  std::vector<Named> images;
  ColorHistogram histogram;
  for (const std::string& name : platform::ListFiles(platform::JoinWinPath(texturesFolder, "*.tga"))) {
    TgaResult r = ReadTga(platform::ReadFile(platform::JoinWinPath(texturesFolder, name)));
    if (!r.ok) continue;
    histogram.Add(r.image);
    images.push_back({name, std::move(r.image)});
  }
  if (images.empty()) return;

  CmpContents mapped;
  mapped.palette = BuildPalette(histogram, 256);
  PaletteMapper mapper(mapped.palette);
  std::vector<TexEntry> compressed;
  for (const Named& t : images) {
    mapped.textures.push_back({t.name, t.image.width, t.image.height, mapper.MapImage(t.image)});
    compressed.push_back(EncodeTexture(t.name, t.image));
  }
  if (!platform::FileExists(pal)) platform::WriteFileAtomic(pal, WritePal(mapped.palette));
  if (!platform::FileExists(cmp)) platform::WriteFileAtomic(cmp, WriteCmp(mapped));
  if (!platform::FileExists(tex)) platform::WriteFileAtomic(tex, WriteTex(compressed));
}

}  // namespace vpm
