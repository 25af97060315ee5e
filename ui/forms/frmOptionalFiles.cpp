// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmOptionalFiles.h"

#include "ui_frmOptionalFiles.h"

frmOptionalFiles::frmOptionalFiles(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmOptionalFiles>()) {
  ui_->setupUi(this);
  FinishLoad();
}

frmOptionalFiles::~frmOptionalFiles() = default;
