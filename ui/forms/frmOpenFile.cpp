// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmOpenFile.h"

#include "ui_frmOpenFile.h"

frmOpenFile::frmOpenFile(QWidget* parent) : ClassicDialog(parent), ui_(std::make_unique<Ui::frmOpenFile>()) {
  ui_->setupUi(this);
  FinishLoad();
}

frmOpenFile::~frmOpenFile() = default;
