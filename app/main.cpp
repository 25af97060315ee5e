// The program's entry point. `vpm process ...` runs without a display and is dispatched before
// any Qt object exists; everything else starts the windows.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Program.h"
#include "app/Headless.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "process") == 0)
    return vpm::RunProcessCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  return vpm::ui::RunProgram(argc, argv);
}
