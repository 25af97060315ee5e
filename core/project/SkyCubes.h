// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sky cubes the game ships: the cube list of the main window offers them, and a project's
// own CUB file is copied only when it is not one of them.
#include <string>

#include "app/FormView.h"

namespace vpm {

/// The built-in sky cubes the game ships, in the order the cube list shows them.
extern const char* const kInternalCUBfiles[14];

/// Fills the sky-cube list of the main window.
void GetInternalCUBfiles(FormView& main);
/// True when the name is one of the built-in sky cubes, without regard to case.
bool CheckInternalCUBfile(const std::string& name);

}  // namespace vpm
