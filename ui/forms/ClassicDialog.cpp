// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassicDialog.h"

#include <QCloseEvent>
#include <QPushButton>

#include "FormGeometry.h"

ClassicDialog::ClassicDialog(QWidget* parent) : QDialog(parent) {}

void ClassicDialog::FinishLoad() {
  setFixedSize(size());
  vpm::ui::FixedSizeFrame(*this, false);
}

void ClassicDialog::PairFocus(QWidget* one, QWidget* other) {
  focusPairs_.emplace_back(one, other);
}

bool ClassicDialog::focusNextPrevChild(bool next) {
  // Qt moves the focus on from a widget that is being disabled; the focus widget is that one.
  QWidget* from = focusWidget();
  if (from && !from->isEnabled()) {
    for (const auto& [one, other] : focusPairs_) {
      if (!one || !other || (from != one && from != other)) continue;
      QWidget* to = from == one ? other.data() : one.data();
      if (to->isEnabled() && to->isVisible()) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
      }
      return QDialog::focusNextPrevChild(!next);
    }
  }
  return QDialog::focusNextPrevChild(next);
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
