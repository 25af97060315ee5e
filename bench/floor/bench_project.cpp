// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the processing benchmark's projects for bench/process_floor.sh: BASE/Bench<models> for
// each size given, the editor's UserModels and the game folder beside them, and the registry files
// under the XDG_CONFIG_HOME the caller set (checker off; --keep-temporaries: DeleteTempFiles off).
//   bench_project BASE [--keep-temporaries] MODELS...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/BenchProject.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_project BASE [--keep-temporaries] MODELS...\n");
    return 64;
  }
  namespace fs = std::filesystem;
  const std::string base = fs::absolute(argv[1]).string();
  vpm::platform::RegReload();
  fs::create_directories(base + "/Editor/UserModels");
  fs::create_directories(base + "/Game");
  int first = 2;
  const bool keep = std::string(argv[2]) == "--keep-temporaries";
  if (keep) ++first;
  vpm::bench::Register(*vpm::platform::ToWindows(base + "/Game"), *vpm::platform::ToWindows(base + "/Editor"), false,
                       keep);
  for (int i = first; i < argc; ++i) {
    const int models = std::atoi(argv[i]);
    const std::string name = "Bench" + std::to_string(models);
    vpm::bench::WriteProject(base + "/" + name, name, models, base + "/Editor/UserModels", false);
  }
  return 0;
}
