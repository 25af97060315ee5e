// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The boxes both sound editors share: number boxes with the mask "####.#" in the fixed-pitch font
// of the text fields, and combo boxes whose free text stays as typed.
#include <initializer_list>

class QComboBox;
class QLineEdit;

namespace vpm::ui {

/// Gives the number boxes their mask and font, and the combo boxes no completion from their
/// list and no insertion on Enter.
void PrepareSoundEditorBoxes(std::initializer_list<QLineEdit*> numberBoxes, std::initializer_list<QComboBox*> combos);

}  // namespace vpm::ui
