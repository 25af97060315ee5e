// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Sound Options dialog: the project's Sound INI file listing and the sound editors' buttons.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmSoundOptions;
}

class frmSoundOptions : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmSoundOptions(QWidget* parent = nullptr);
  ~frmSoundOptions() override;

  /// The dialog's controls.
  Ui::frmSoundOptions& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmSoundOptions> ui_;
};
