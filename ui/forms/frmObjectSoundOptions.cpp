#include "frmObjectSoundOptions.h"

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
  FinishLoad();
}

frmObjectSoundOptions::~frmObjectSoundOptions() = default;
