// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PRJ viewer: one line per field of the editor's project file.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmReadPRJ;
}

class frmReadPRJ : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmReadPRJ(QWidget* parent = nullptr);
  ~frmReadPRJ() override;

  /// The dialog's controls.
  Ui::frmReadPRJ& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmReadPRJ> ui_;
};
