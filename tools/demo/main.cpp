// Prepares the demo installation (a game folder, an editor folder with models and a sample
// track) when neither our registry files nor the Wine prefix name a real installation.
#include <iostream>

#include "shell/DemoInstallation.h"

int main() {
  vpm::DemoResult r = vpm::EnsureDemoInstallation();
  if (!r.error.empty()) {
    std::cerr << "vpm-demo: cannot prepare the demo installation: " << r.error << '\n';
    return 1;
  }
  std::cout << vpm::DemoSummary(r);
  return 0;
}
