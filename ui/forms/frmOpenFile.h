// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own open-file dialog: one extension inside one folder.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmOpenFile;
}

class frmOpenFile : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmOpenFile(QWidget* parent = nullptr);
  ~frmOpenFile() override;

  /// The dialog's controls.
  Ui::frmOpenFile& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmOpenFile> ui_;
};
