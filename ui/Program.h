// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program as one call: makes the application, registers the windows, runs start-up
// and the event loop. The entry point calls it; the start-up benchmark calls it with
// quitWhenShown so it ends as soon as the main window is on the screen.
#include <string>

namespace vpm::ui {

class QtHost;

/// Tells the host how to make each of the program's windows.
void RegisterForms(QtHost& host);

struct ProgramOptions {
  std::string project;          ///< a project file to open at start (native or Windows path), or ""
  bool quitWhenShown = false;   ///< end as soon as the main window is on the screen
  bool singleInstance = false;  ///< take files handed over by later starts of the program
};

int RunProgram(int argc, char** argv, const ProgramOptions& options = {});

}  // namespace vpm::ui
