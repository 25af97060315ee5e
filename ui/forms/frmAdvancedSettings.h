// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Advanced Settings dialog: processing preferences and the purge of the duplicate-SLT folder.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmAdvancedSettings;
}

class frmAdvancedSettings : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmAdvancedSettings(QWidget* parent = nullptr);
  ~frmAdvancedSettings() override;

  /// The dialog's controls.
  Ui::frmAdvancedSettings& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmAdvancedSettings> ui_;
};
