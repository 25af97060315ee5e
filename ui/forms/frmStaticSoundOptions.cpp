#include "frmStaticSoundOptions.h"

#include "FixedPitchFont.h"
#include "MaskedEdit.h"
#include "ui_frmStaticSoundOptions.h"

frmStaticSoundOptions::frmStaticSoundOptions(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmStaticSoundOptions>()) {
  auto& u = *ui_;
  u.setupUi(this);
  // Numbers with the mask "####.#", in the fixed-pitch font of the text fields.
  const QFont fixed = vpm::ui::FixedPitchFont(9);
  for (QLineEdit* box :
       {u.mskPositionX, u.mskPositionY, u.mskPositionZ, u.mskSoundMaxDistance, u.mskSoundMinDistance}) {
    vpm::ui::SetFixedPointMask(*box, 4, 1);
    box->setFont(fixed);
  }
  FinishLoad();
}

frmStaticSoundOptions::~frmStaticSoundOptions() = default;
