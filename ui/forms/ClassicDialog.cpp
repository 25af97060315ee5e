// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassicDialog.h"

#include <QCloseEvent>
#include <QPushButton>

ClassicDialog::ClassicDialog(QWidget* parent) : QDialog(parent) {}

void ClassicDialog::FinishLoad() {
  setFixedSize(size());
}

void ClassicDialog::reject() {
  auto* cancel = findChild<QPushButton*>(QStringLiteral("CancelButton"));
  if (cancel) {
    // A dialog with a Cancel button leaves Escape to that button (and to nothing while it is
    // hidden or disabled), as a classic dialog's Cancel property does.
    if (cancel->isVisible() && cancel->isEnabled()) cancel->click();
    return;
  }
  close();
}

void ClassicDialog::closeEvent(QCloseEvent* event) {
  // QDialog would call reject() here; the close box is not the Cancel button.
  event->accept();
}
