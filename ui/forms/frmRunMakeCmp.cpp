// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmRunMakeCmp.h"

#include <QLabel>
#include <QShowEvent>

#include "FormGeometry.h"
#include "QtMessenger.h"
#include "WrapAnywhereLabel.h"
#include "app/Credits.h"
#include "ui_frmRunMakeCmp.h"

frmRunMakeCmp::frmRunMakeCmp(QWidget* parent)
    : ClassicDialog(parent),
      ui_(std::make_unique<Ui::frmRunMakeCmp>()),
      timer1_(new QTimer(this)),
      timer2_(new QTimer(this)) {
  ui_->setupUi(this);
  ui_->Label2->setText(vpm::ui::FromAnsi(vpm::kCreditLine));
  // The window is disabled while the tool runs, but a disabled classic form does not grey its
  // labels: they keep their enabled colours so the status stays readable.
  for (QLabel* label : findChildren<QLabel*>()) {
    QPalette pal = label->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::Light, QPalette::Dark,
                                     QPalette::Mid, QPalette::Shadow, QPalette::Window})
      pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
    label->setPalette(pal);
  }
  // The status names the job file by its full path, which has no blank to wrap at: show it whole.
  vpm::ui::WrapAnywhere(*ui_->lblStatus);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  timer2_->setObjectName(QStringLiteral("Timer2"));
  timer2_->setInterval(45000);
  FinishLoad();
}

frmRunMakeCmp::~frmRunMakeCmp() = default;

void frmRunMakeCmp::showEvent(QShowEvent* event) {
  ClassicDialog::showEvent(event);
  if (event->spontaneous()) return;  // the window manager restoring the window is no new load
  // Each run loads the window afresh: 1000 twips from the screen's top and left edges.
  vpm::ui::PlaceAtTwips(*this, 1000, 1000);
}

void frmRunMakeCmp::hideEvent(QHideEvent* event) {
  ClassicDialog::hideEvent(event);
  if (event->spontaneous()) return;  // minimised, not unloaded
  // An unloaded window's timers stop with it.
  timer1_->stop();
  timer2_->stop();
}
