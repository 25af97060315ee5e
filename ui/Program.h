// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program as one call: makes the application, registers the windows, runs start-up
// and the event loop. The entry point calls it; the start-up benchmark calls it with
// quitWhenShown so it ends as soon as the main window is on the screen.
#include <string>

namespace vpm {
struct AppState;
}

namespace vpm::ui {

class QtHost;

/// Tells the host how to make each of the program's windows.
void RegisterForms(QtHost& host);

/// A file handed over by a later start (its path's bytes as given, "" for none): the main window
/// comes to the front, and the file is opened as the Browse button opens it as soon as no
/// handler is at work and no dialog is open (a Process run, a message box).
void TakeHandedOver(vpm::AppState& state, QtHost& host, const std::string& project);

struct ProgramOptions {
  std::string project;          ///< a project file to open at start (native or Windows path), or ""
  bool quitWhenShown = false;   ///< end as soon as the main window is on the screen
  bool singleInstance = false;  ///< take files handed over by later starts of the program
  std::string winePrefix;       ///< the Wine prefix folder given with --prefix, or ""
};

int RunProgram(int argc, char** argv, const ProgramOptions& options = {});

}  // namespace vpm::ui
