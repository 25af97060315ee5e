// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmObjectSoundOptions.h"

#include "SoundEditorBoxes.h"
#include "ui_frmObjectSoundOptions.h"

frmObjectSoundOptions::frmObjectSoundOptions(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmObjectSoundOptions>()) {
  auto& u = *ui_;
  u.setupUi(this);
  vpm::ui::PrepareSoundEditorBoxes({u.mskSoundMaxDistance, u.mskSoundMinDistance},
                                   {u.comboSoundResourceFile, u.comboSoundLooping, u.comboSoundForce2D});
  FinishLoad();
}

frmObjectSoundOptions::~frmObjectSoundOptions() = default;
