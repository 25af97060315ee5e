// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Optional Files dialog: which project file patterns the file checker treats as optional.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmOptionalFiles;
}

class frmOptionalFiles : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmOptionalFiles(QWidget* parent = nullptr);
  ~frmOptionalFiles() override;

  /// The dialog's controls.
  Ui::frmOptionalFiles& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmOptionalFiles> ui_;
};
