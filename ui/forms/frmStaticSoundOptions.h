// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The static sound editor: one [StaticSound<i>] section of the Sound INI file at a time.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmStaticSoundOptions;
}

class frmStaticSoundOptions : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmStaticSoundOptions(QWidget* parent = nullptr);
  ~frmStaticSoundOptions() override;

  /// The dialog's controls.
  Ui::frmStaticSoundOptions& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmStaticSoundOptions> ui_;
};
