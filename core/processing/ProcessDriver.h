// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's Process button: the checks before a run, the seven steps that rebuild the
// project's SCN and INI files, and the hand-off to the texture step or to completion.
#include "app/AppState.h"
#include "app/Host.h"

namespace vpm {

/// btnProcess: with the hourglass showing, ends the program (ShutDown) while numbered SLT copies
/// lie in UserModels; refuses with "Please enter a Cube file" when a sky cube is required and
/// none is given; refuses with "Please enter a number in the <name> box." when the number box
/// of a ticked option (heading, pitch, a colour) is empty or holds no plain number; refuses when
/// the INI or SCN file changed since the project was opened; takes the project folder's lock
/// (refused, with a message, while another run holds it); removes what an earlier run left;
/// runs the seven steps in order, skipping every step after the first failure (deleting the
/// temporary files then, when DeleteTempFiles is on); after a run without failure clicks
/// Command1 (textures ticked) or Command2 (completion).
void ProcessClicked(AppState& state, Host& host);

/// True, after its critical message, when the INI file or else the SCN file was modified after
/// the project was opened (its stamp differs). An error (a missing file) shows "Unexpected error
/// in CheckForUpdatedFiles: ..." and gives False.
bool CheckForUpdatedFiles(const AppState& state);

}  // namespace vpm
