// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 5 x 5 coordinate map of National tracks: the tiles with their corner coordinates.
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmView5X5CoordinateMap;
}

class frmView5X5CoordinateMap : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the dialog hidden, with its design-time controls.
  explicit frmView5X5CoordinateMap(QWidget* parent = nullptr);
  ~frmView5X5CoordinateMap() override;

  /// The dialog's controls.
  Ui::frmView5X5CoordinateMap& ui() { return *ui_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<Ui::frmView5X5CoordinateMap> ui_;
};
