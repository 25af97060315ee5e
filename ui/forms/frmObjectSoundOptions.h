// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The object sound editor: the sound attached to one static model of the scene.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmObjectSoundOptions;
}

class frmObjectSoundOptions : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmObjectSoundOptions(QWidget* parent = nullptr);
  ~frmObjectSoundOptions() override;

  /// The dialog's controls.
  Ui::frmObjectSoundOptions& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmObjectSoundOptions> ui_;
};
