// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3 x 3 coordinate map: the terrain's tiles with the world coordinates of their corners.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmView3X3CoordinateMap;
}

class frmView3X3CoordinateMap : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmView3X3CoordinateMap(QWidget* parent = nullptr);
  ~frmView3X3CoordinateMap() override;

  /// The dialog's controls.
  Ui::frmView3X3CoordinateMap& ui() { return *ui_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<Ui::frmView3X3CoordinateMap> ui_;
};
