#include "support/TextureFixture.h"

namespace vpm::test {

void WriteSlt(const TempDir& dir, const std::string& userModels, const std::string& name,
              const std::vector<std::string>& textures) {
  std::string slt = "[Materials]\r\nNumberOfMaterials=" + std::to_string(textures.size()) + "\r\n\r\n";
  for (size_t i = 0; i < textures.size(); ++i)
    slt += "[Material - " + std::to_string(i) + "]\r\nTextureMap=" + textures[i] + "\r\nShininess=0\r\n\r\n";
  dir.Write(userModels + "/" + name + ".slt", slt);
}

std::string SmallTga(int seed, int size) {
  std::string tga(18, '\0');
  tga[2] = 2;  // uncompressed true colour
  tga[12] = static_cast<char>(size & 0xFF);
  tga[13] = static_cast<char>(size >> 8);
  tga[14] = static_cast<char>(size & 0xFF);
  tga[15] = static_cast<char>(size >> 8);
  tga[16] = 24;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      tga += static_cast<char>((seed * 40 + x * 16) & 0xFF);  // blue
      tga += static_cast<char>((seed * 90 + y * 16) & 0xFF);  // green
      tga += static_cast<char>((seed * 150) & 0xFF);          // red
    }
  return tga;
}

}  // namespace vpm::test
