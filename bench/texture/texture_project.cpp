// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the textured run benchmark's project for bench/texture_run.sh: BASE/BenchTex<models>
// (the processing benchmark's project), its SLT files in the editor's UserModels, each naming two
// of TEXTURES texture maps of SIZE x SIZE pixels, and the registry files under the
// XDG_CONFIG_HOME the caller set. Prints the native paths of makecmp.ini and of the user's
// registry file, one a line.
//   texture_project BASE MODELS TEXTURES SIZE   (MODELS at least 500)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "common/BenchProject.h"
#include "platform/Profile.h"
#include "textures/Tga.h"

namespace {

// A texture-like image: a few smooth hues with fine noise, so a palette has work to do.
vpm::textures::Image MakeTexture(int index, int size) {
  std::mt19937 rng(static_cast<unsigned>(index) * 7919u + 1u);
  const int r = static_cast<int>(rng() % 200), g = static_cast<int>(rng() % 200), b = static_cast<int>(rng() % 200);
  vpm::textures::Image img{size, size, {}};
  img.pixels.reserve(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int wave = ((x * 3 + y) / 16) % 2 ? 30 : 0, noise = static_cast<int>(rng() % 9);
      auto ch = [&](int base, int shift) {
        return static_cast<uint8_t>(std::min(255, base + wave + (x + y * shift) / (size / 16 + 1) + noise));
      };
      img.pixels.push_back({ch(r, 1), ch(g, 2), ch(b, 3), 255});
    }
  return img;
}

std::string Slt(const std::vector<std::string>& maps) {
  std::string text = "[Materials]\r\nNumberOfMaterials=" + std::to_string(maps.size()) + "\r\n";
  for (size_t i = 0; i < maps.size(); ++i)
    text +=
        "[Material - " + std::to_string(i) + "]\r\nName=M" + std::to_string(i) + "\r\nTextureMap=" + maps[i] + "\r\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: texture_project BASE MODELS TEXTURES SIZE\n");
    return 64;
  }
  namespace fs = std::filesystem;
  const std::string base = fs::absolute(argv[1]).string();
  const int models = std::atoi(argv[2]), textures = std::atoi(argv[3]), size = std::atoi(argv[4]);
  if (models < 500 || textures < 1 || size < 1) return 64;  // the project has 500 object sounds
  vpm::platform::RegReload();
  const std::string userModels = base + "/Editor/UserModels";
  fs::create_directories(userModels);
  fs::create_directories(base + "/Game");
  vpm::bench::Register(*vpm::platform::ToWindows(base + "/Game"), *vpm::platform::ToWindows(base + "/Editor"), false);
  const std::string name = "BenchTex" + std::to_string(models);
  vpm::bench::WriteProject(base + "/" + name, name, models, userModels, false);
  // The SLT names WriteProject gives the models: every fifth shares one.
  auto map = [&](int n) { return "Tex" + std::to_string(n % textures) + ".tga"; };
  vpm::bench::WriteFile(userModels + "/Shared.slt", Slt({map(0), map(1)}));
  for (int n = 1; n <= models; ++n)
    if (n % 5 != 0)
      vpm::bench::WriteFile(userModels + "/Obj" + std::to_string(n) + ".slt", Slt({map(n), map(n * 7 + 3)}));
  for (int i = 0; i < textures; ++i)
    vpm::bench::WriteFile(userModels + "/Tex" + std::to_string(i) + ".tga",
                          vpm::textures::WriteTga(MakeTexture(i, size), vpm::textures::TgaFormat{}));
  std::printf("%s\n%s\n", vpm::platform::ToNative(vpm::platform::ProfilePath("makecmp.ini")).value_or("").c_str(),
              vpm::platform::UserRegistryFile().c_str());
  return 0;
}
