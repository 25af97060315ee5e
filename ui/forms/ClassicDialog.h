// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's dialogs: fixed size, hidden rather than destroyed. Escape presses the dialog's "CancelButton" when it
// has one; a dialog without one is closed by Escape as by its close box (the close goes through the program's
// QueryUnload, so the program sees the same events). The close box closes (hides) the dialog without pressing any
// button.
#include <QDialog>
#include <QPointer>
#include <utility>
#include <vector>

class QCloseEvent;

class ClassicDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ClassicDialog(QWidget* parent = nullptr);

  /// Escape: clicks CancelButton when the dialog has one, visible and enabled; otherwise closes the dialog as its
  /// close box does.
  void reject() override;

 protected:
  /// Called by each dialog after its controls exist: fixes the design size.
  void FinishLoad();
  /// Two buttons that step in opposite directions (Back and Forward): when the one with the focus
  /// is disabled, the focus goes to the other rather than on along the tab order; when the other
  /// is disabled too, the focus goes back along the tab order.
  void PairFocus(QWidget* one, QWidget* other);
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> focusPairs_;
};
