// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's internal sound resources: the names both sound editors offer in their
// comboSoundResourceFile, in the game's order.
#include "app/FormView.h"

namespace vpm {

/// How many internal sound resources the game has.
inline constexpr int kInternalSoundCount = 91;
/// The internal sound resource names, in the order the editors list them.
extern const char* const kInternalSoundNames[kInternalSoundCount];

/// Adds the internal sound names, in order, as items of the editor's comboSoundResourceFile.
/// Called once per editor at start-up; the list is never changed afterwards.
void LoadSoundResourceList(FormView& editor);

}  // namespace vpm
