#pragma once
// The whole program as one call: makes the application, registers the windows, runs start-up
// and the event loop. The entry point calls it; the start-up benchmark calls it with
// quitWhenShown so it ends as soon as the main window is on the screen.
namespace vpm::ui {

class QtHost;

/// Tells the host how to make each of the program's windows.
void RegisterForms(QtHost& host);

int RunProgram(int argc, char** argv, bool quitWhenShown = false);

}  // namespace vpm::ui
