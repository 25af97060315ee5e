// The program's entry point.
#include "Program.h"

int main(int argc, char** argv) { return vpm::ui::RunProgram(argc, argv); }
