// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmRestoreBackUp.h"

#include "ui_frmRestoreBackUp.h"

frmRestoreBackUp::frmRestoreBackUp(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmRestoreBackUp>()) {
  ui_->setupUi(this);
  FinishLoad();
}

frmRestoreBackUp::~frmRestoreBackUp() = default;
