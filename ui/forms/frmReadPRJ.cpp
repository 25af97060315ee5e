// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmReadPRJ.h"

#include "FixedPitchFont.h"
#include "ui_frmReadPRJ.h"

frmReadPRJ::frmReadPRJ(QWidget* parent) : ClassicDialog(parent), ui_(std::make_unique<Ui::frmReadPRJ>()) {
  ui_->setupUi(this);
  ui_->List1->setFont(vpm::ui::FixedPitchFont(9));
  FinishLoad();
}

frmReadPRJ::~frmReadPRJ() = default;
