#pragma once
// The program's start-up procedure and its orderly end.
#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// The built-in sky cubes the game ships, in the order the cube list shows them.
extern const char* const kInternalCUBfiles[14];

/// Start-up, in its fixed order: constants, default folder, debug switch, the windows loaded
/// hidden, settings, the main window shown and reset, the installation checks (which end the
/// program through host.ShutDown() when they fail), the built-in lists, the Browse button.
void Main(AppState& state, Host& host);

/// Hides every window in the fixed order and asks the host to end the program.
void ShutDown(AppState& state, Host& host);

/// Fills the sky-cube list of the main window.
void GetInternalCUBfiles(FormView& main);
/// True when the name is one of the built-in sky cubes, without regard to case.
bool CheckInternalCUBfile(const std::string& name);

}  // namespace vpm
