// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmStaticSoundOptions.h"

#include "SoundEditorBoxes.h"
#include "ui_frmStaticSoundOptions.h"

frmStaticSoundOptions::frmStaticSoundOptions(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmStaticSoundOptions>()) {
  auto& u = *ui_;
  u.setupUi(this);
  vpm::ui::PrepareSoundEditorBoxes(
      {u.mskPositionX, u.mskPositionY, u.mskPositionZ, u.mskSoundMaxDistance, u.mskSoundMinDistance},
      {u.comboSoundResourceFile, u.comboSoundLooping, u.comboSoundForce2D});
  PairFocus(u.btnBack, u.btnForward);
  FinishLoad();
}

frmStaticSoundOptions::~frmStaticSoundOptions() = default;
