// SPDX-License-Identifier: GPL-3.0-or-later
// The program, ending as soon as its main window has been shown (start-up benchmark).
#include "Program.h"

int main(int argc, char** argv) { return vpm::ui::RunProgram(argc, argv, {.quitWhenShown = true}); }
