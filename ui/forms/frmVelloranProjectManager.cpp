// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmVelloranProjectManager.h"

#include <QResizeEvent>

#include "FixedPitchFont.h"
#include "FormGeometry.h"
#include "LaunchFeedback.h"
#include "MaskedEdit.h"
#include "QtMessenger.h"
#include "UpRaisesScrollBar.h"
#include "app/Credits.h"
#include "ui_frmVelloranProjectManager.h"

frmVelloranProjectManager::frmVelloranProjectManager(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmVelloranProjectManager>()) {
  auto& u = *ui_;
  u.setupUi(this);
  setFixedSize(size());
  vpm::ui::FixedSizeFrame(*this, true);

  // The title, then the credit line.
  u.lblCredits->setText(windowTitle() + QLatin1Char('\n') + vpm::ui::FromAnsi(vpm::kCreditLine));

  // Colour boxes take up to three digits; heading and pitch a signed decimal number.
  for (QLineEdit* box : {u.mskColorRGB_Red, u.mskColorRGB_Green, u.mskColorRGB_Blue, u.mskSunColorRGB_Red,
                         u.mskSunColorRGB_Green, u.mskSunColorRGB_Blue, u.mskAmbientColor})
    vpm::ui::SetDigitsMask(*box, 3);
  vpm::ui::SetDecimalInput(*u.mskHeading);
  vpm::ui::SetDecimalInput(*u.mskPitch);

  for (QScrollBar* bar : {u.vscrlColorRGB_Red, u.vscrlColorRGB_Green, u.vscrlColorRGB_Blue, u.vscrlSunColorRGB_Red,
                          u.vscrlSunColorRGB_Green, u.vscrlSunColorRGB_Blue, u.vscrlAmbientColor})
    vpm::ui::MakeUpRaise(*bar);

  for (QAbstractButton* launch : {u.btnLaunchVelloran, u.btnLaunchMCM2}) vpm::ui::ShowBusyWhileLaunching(*launch);

  const QFont fixed = vpm::ui::FixedPitchFont(8);
  for (QListWidget* list : {u.lstSCNdata1, u.lstSCNdata2, u.lstSCNdata3}) list->setFont(fixed);
}

frmVelloranProjectManager::~frmVelloranProjectManager() = default;

void frmVelloranProjectManager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepFocusInView();
}

void frmVelloranProjectManager::KeepFocusInView() {
  static const char* const kDesignPolicy = "vpmDesignFocusPolicy";
  for (QWidget* w : findChildren<QWidget*>()) {
    QVariant design = w->property(kDesignPolicy);
    if (!design.isValid()) {
      if (w->focusPolicy() == Qt::NoFocus) continue;
      design = int(w->focusPolicy());
      w->setProperty(kDesignPolicy, design);
    }
    const QRect area(w->mapTo(this, QPoint(0, 0)), w->size());
    w->setFocusPolicy(rect().contains(area) ? Qt::FocusPolicy(design.toInt()) : Qt::NoFocus);
  }
}
