// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Restore BackUp Folder dialog: the project's backups and the files of the chosen one.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmRestoreBackUp;
}

class frmRestoreBackUp : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmRestoreBackUp(QWidget* parent = nullptr);
  ~frmRestoreBackUp() override;

  /// The dialog's controls.
  Ui::frmRestoreBackUp& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmRestoreBackUp> ui_;
};
