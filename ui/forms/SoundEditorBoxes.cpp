// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoundEditorBoxes.h"

#include <QComboBox>
#include <QLineEdit>

#include "FixedPitchFont.h"
#include "MaskedEdit.h"

namespace vpm::ui {

void PrepareSoundEditorBoxes(std::initializer_list<QLineEdit*> numberBoxes, std::initializer_list<QComboBox*> combos) {
  const QFont fixed = FixedPitchFont(9);
  for (QLineEdit* box : numberBoxes) {
    SetFixedPointMask(*box, 4, 1);
    box->setFont(fixed);
  }
  for (QComboBox* combo : combos) {
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
  }
}

}  // namespace vpm::ui
