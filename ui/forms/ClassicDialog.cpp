#include "ClassicDialog.h"

#include <QCloseEvent>
#include <QPushButton>

ClassicDialog::ClassicDialog(QWidget* parent) : QDialog(parent) {}

void ClassicDialog::FinishLoad() {
  setFixedSize(size());
}

void ClassicDialog::reject() {
  auto* cancel = findChild<QPushButton*>(QStringLiteral("CancelButton"));
  if (cancel && cancel->isVisible() && cancel->isEnabled()) cancel->click();
}

void ClassicDialog::closeEvent(QCloseEvent* event) {
  // QDialog would call reject() here; the close box is not the Cancel button.
  event->accept();
}
