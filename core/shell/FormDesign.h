#pragma once
// The windows' controls as the forms define them before the program touches them: captions,
// texts, which controls start disabled or hidden, which lists sort. A plain-value host starts
// from these, so a run without a display (the headless command, tests) begins where the real
// windows begin.
#include "shell/FakeHost.h"

namespace vpm {

/// Declares the design-time state of the main window, the Advanced Settings dialog, the
/// Optional Files dialog and the restore dialog's grid on the host's forms (no events are raised). Other dialogs start with
/// every control enabled, visible and empty, which is how they are designed.
void DeclareDesignStates(FakeHost& host);

}  // namespace vpm
