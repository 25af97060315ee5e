// Prepares the demo installation (a game folder, an editor folder with models and a sample
// track) when neither our registry files nor the Wine prefix name a real installation.
#include <iostream>

#include "app/DemoInstallation.h"

int main() {
  vpm::DemoResult r = vpm::EnsureDemoInstallation();
  if (!r.error.empty()) {
    std::cerr << "vpm-demo: cannot prepare the demo installation: " << r.error << '\n';
    return 1;
  }
  if (r.realInstall) {
    std::cout << "A game and track editor installation is registered; the demo is not used.\n";
  } else if (r.created) {
    std::cout << "Demo installation prepared in " << vpm::DemoFolderNative() << "\n"
              << "Open the sample track: " << r.trackPrjWin << "\n";
  } else {
    std::cout << "Using the demo installation in " << vpm::DemoFolderNative() << "\n";
  }
  return 0;
}
