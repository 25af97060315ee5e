// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextureFixture.h"

#include "shell/DemoInstallation.h"

namespace vpm::test {

void WriteSlt(const TempDir& dir, const std::string& userModels, const std::string& name,
              const std::vector<std::string>& textures) {
  std::string slt = "[Materials]\r\nNumberOfMaterials=" + std::to_string(textures.size()) + "\r\n\r\n";
  for (size_t i = 0; i < textures.size(); ++i)
    slt += "[Material - " + std::to_string(i) + "]\r\nTextureMap=" + textures[i] + "\r\nShininess=0\r\n\r\n";
  dir.Write(userModels + "/" + name + ".slt", slt);
}

std::string SmallTga(int seed, int size) {
  return SampleTGABytes(size, size, static_cast<unsigned char>(seed * 150), static_cast<unsigned char>(seed * 90),
                        static_cast<unsigned char>(seed * 40));
}

}  // namespace vpm::test
