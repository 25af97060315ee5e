#include "frmObjectSoundOptions.h"

#include <QComboBox>

#include "FixedPitchFont.h"
#include "MaskedEdit.h"
#include "ui_frmObjectSoundOptions.h"

frmObjectSoundOptions::frmObjectSoundOptions(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmObjectSoundOptions>()) {
  auto& u = *ui_;
  u.setupUi(this);
  // Numbers with the mask "####.#", in the fixed-pitch font of the text fields.
  const QFont fixed = vpm::ui::FixedPitchFont(9);
  for (QLineEdit* box : {u.mskSoundMaxDistance, u.mskSoundMinDistance}) {
    vpm::ui::SetFixedPointMask(*box, 4, 1);
    box->setFont(fixed);
  }
  // Free text stays as typed: no completion from the list, and Enter adds nothing to it.
  for (QComboBox* combo : {u.comboSoundResourceFile, u.comboSoundLooping, u.comboSoundForce2D}) {
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
  }
  FinishLoad();
}

frmObjectSoundOptions::~frmObjectSoundOptions() = default;
