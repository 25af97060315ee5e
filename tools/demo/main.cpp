// SPDX-License-Identifier: GPL-3.0-or-later
// Prepares the demo installation (a game folder, an editor folder with models and a sample
// track) when neither our registry files nor the Wine prefix name a real installation.
#include <cstring>
#include <iostream>
#include <string>

#include "platform/FileSizeLimit.h"
#include "shell/DemoInstallation.h"

namespace {

constexpr int kExitUsage = 64;

constexpr const char* kUsage =
    "Usage: vpm-demo [--prefix DIR]\n"
    "Prepares a demo installation (a game folder, a track editor folder with models and a sample\n"
    "track) for the Velloran Project Manager when no real installation is registered, registers\n"
    "it, and prints where the sample track is. A registered installation is never changed.\n"
    "  --prefix DIR  the Wine prefix to look in (as vpm --prefix); without it: $WINEPREFIX,\n"
    "                else the prefix chosen last time in vpm, else a search of the home\n"
    "  -h, --help    print this help and change nothing\n";

}  // namespace

int main(int argc, char** argv) {
  vpm::platform::IgnoreFileSizeLimitSignal();
  std::string prefix;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc && argv[i + 1][0]) {
      prefix = argv[++i];
      continue;
    }
    std::cerr << "vpm-demo: unexpected argument " << argv[i] << '\n' << kUsage;
    return kExitUsage;
  }
  vpm::DemoResult r = vpm::EnsureDemoInstallation(prefix);
  if (!r.error.empty()) {
    std::cerr << "vpm-demo: cannot prepare the demo installation: " << r.error << '\n';
    return 1;
  }
  std::cout << vpm::DemoSummary(r);
  return 0;
}
