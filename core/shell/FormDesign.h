// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows' controls as the forms define them before the program touches them: captions,
// texts, which controls start disabled or hidden, which lists sort, the items of the combo boxes.
// A plain-value host starts from these, so a run without a display (the headless command, tests)
// begins where the real windows begin. The state comes from the forms' .ui files (generated into
// controls/FormDesigns.h); what the Qt windows set on loading besides is added here.
#include "shell/ValueHost.h"

namespace vpm {

/// Gives every form of the host its design-time state (no events are raised).
void DeclareDesignStates(ValueHost& host);

}  // namespace vpm
