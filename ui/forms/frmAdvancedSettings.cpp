// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAdvancedSettings.h"

#include "ui_frmAdvancedSettings.h"

frmAdvancedSettings::frmAdvancedSettings(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmAdvancedSettings>()) {
  ui_->setupUi(this);
  FinishLoad();
}

frmAdvancedSettings::~frmAdvancedSettings() = default;
