// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSoundOptions.h"

#include "FixedPitchFont.h"
#include "ui_frmSoundOptions.h"

frmSoundOptions::frmSoundOptions(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmSoundOptions>()) {
  ui_->setupUi(this);
  ui_->lstSoundINI->setFont(vpm::ui::FixedPitchFont(9));
  FinishLoad();
}

frmSoundOptions::~frmSoundOptions() = default;
