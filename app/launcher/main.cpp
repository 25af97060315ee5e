// SPDX-License-Identifier: GPL-3.0-or-later
// The `vpm` command. `vpm process ...`, --help, --version and a wrong command line need no
// window and run here, in a program that does not load the GUI toolkit, so a processing run
// starts as fast as a small program can. Every other command line (no arguments, a project,
// --prefix, the toolkit's own options) goes, unchanged, to the window program installed beside
// this one.
#include <iostream>
#include <optional>
#include <string>

#include "headless/WithoutWindow.h"
#include "platform/FileSizeLimit.h"
#include "platform/ProgramBeside.h"

namespace {

// The window program's file, in this program's own folder.
constexpr const char* kWindowProgram = "vpm-window";
// The window program could not be started (as a shell says of a command it cannot run).
constexpr int kExitCannotStart = 127;

}  // namespace

int main(int argc, char** argv) {
  vpm::platform::IgnoreFileSizeLimitSignal();
  if (const std::optional<int> status = vpm::RunWithoutWindow(argc, argv, std::cout, std::cerr)) return *status;
  const std::string failure = vpm::platform::HandOverToProgramBeside(kWindowProgram, argv);
  std::cerr << "vpm: cannot start the window program " << failure << '\n';
  return kExitCannotStart;
}
