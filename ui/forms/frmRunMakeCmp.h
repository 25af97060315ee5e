// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status window shown while the texture compiler runs. Its two timers, Timer1 (1000 ms, polls
// the tool's log) and Timer2 (45000 ms, the time limit of the whole run), are started and stopped
// by the runner; both stop when the window is hidden (unloaded).
#include <QTimer>
#include <memory>

#include "ClassicDialog.h"

namespace Ui {
class frmRunMakeCmp;
}

class frmRunMakeCmp : public ClassicDialog {
  Q_OBJECT

 public:
  /// Loads the window hidden; each showing places it 1000 twips from the screen's top and left
  /// edges.
  explicit frmRunMakeCmp(QWidget* parent = nullptr);
  ~frmRunMakeCmp() override;

  /// The window's controls.
  Ui::frmRunMakeCmp& ui() { return *ui_; }
  QTimer& Timer1() { return *timer1_; }
  QTimer& Timer2() { return *timer2_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::unique_ptr<Ui::frmRunMakeCmp> ui_;
  QTimer* timer1_;
  QTimer* timer2_;
};
