// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The BackUp Project dialog: shows where the next backup of the project folder goes.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmBackUpProject;
}

class frmBackUpProject : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmBackUpProject(QWidget* parent = nullptr);
  ~frmBackUpProject() override;

  /// The dialog's controls.
  Ui::frmBackUpProject& ui() { return *ui_; }

 private:
  std::unique_ptr<Ui::frmBackUpProject> ui_;
};
