// SPDX-License-Identifier: GPL-3.0-or-later
// Prepares the demo installation (a game folder, an editor folder with models and a sample
// track) when neither our registry files nor the Wine prefix name a real installation.
#include <cstring>
#include <iostream>

#include "platform/FileSizeLimit.h"
#include "shell/DemoInstallation.h"

namespace {

constexpr int kExitUsage = 64;

constexpr const char* kUsage =
    "Usage: vpm-demo\n"
    "Prepares a demo installation (a game folder, a track editor folder with models and a sample\n"
    "track) for the Velloran Project Manager when no real installation is registered, registers\n"
    "it, and prints where the sample track is. A registered installation is never changed.\n"
    "  -h, --help    print this help and change nothing\n";

}  // namespace

int main(int argc, char** argv) {
  vpm::platform::IgnoreFileSizeLimitSignal();
  if (argc > 1) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
      std::cout << kUsage;
      return 0;
    }
    std::cerr << "vpm-demo: unexpected argument " << argv[1] << '\n' << kUsage;
    return kExitUsage;
  }
  vpm::DemoResult r = vpm::EnsureDemoInstallation();
  if (!r.error.empty()) {
    std::cerr << "vpm-demo: cannot prepare the demo installation: " << r.error << '\n';
    return 1;
  }
  std::cout << vpm::DemoSummary(r);
  return 0;
}
