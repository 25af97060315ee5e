// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAdvancedSettings.h"

#include "WrapAnywhereLabel.h"
#include "ui_frmAdvancedSettings.h"

frmAdvancedSettings::frmAdvancedSettings(QWidget* parent)
    : ClassicDialog(parent), ui_(std::make_unique<Ui::frmAdvancedSettings>()) {
  ui_->setupUi(this);
  vpm::ui::WrapAnywhere(*ui_->lblWinePrefix);  // the prefix's folder is a long path without blanks
  FinishLoad();
}

frmAdvancedSettings::~frmAdvancedSettings() = default;
