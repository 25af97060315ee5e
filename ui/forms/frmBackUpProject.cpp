// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmBackUpProject.h"

#include "ui_frmBackUpProject.h"

frmBackUpProject::frmBackUpProject(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmBackUpProject>()) {
  ui_->setupUi(this);
  FinishLoad();
}

frmBackUpProject::~frmBackUpProject() = default;
