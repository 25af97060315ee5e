// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpRaisesScrollBar.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace vpm::ui {
namespace {

// The wheel is mirrored by hand: Qt's own wheel handling ignores the arrows' direction.
class WheelUpRaises : public QObject {
 public:
  explicit WheelUpRaises(QScrollBar* bar) : QObject(bar), bar_(bar) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != bar_ || event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    accumulated_ += wheel->angleDelta().y();
    const int notches = accumulated_ / QWheelEvent::DefaultDeltasPerStep;
    accumulated_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0 && bar_->isEnabled())
      bar_->setValue(std::clamp(bar_->value() + notches * bar_->singleStep(), bar_->minimum(), bar_->maximum()));
    wheel->accept();
    return true;
  }

 private:
  QScrollBar* bar_;
  int accumulated_ = 0;
};

}  // namespace

void MakeUpRaise(QScrollBar& bar) {
  // Thumb drawn with the maximum at the top; Up/Down keys follow the picture.
  bar.setInvertedAppearance(true);
  bar.setInvertedControls(true);
  // Qt keeps the arrows and page clicks at their usual direction; mirror their steps. The step is
  // taken from the action itself, not from the position Qt proposes: Qt has already clamped that
  // one to the range, so at an end (0 for the up arrow, the maximum for the down arrow) it would
  // propose no move at all and the mirrored step would be lost.
  QObject::connect(&bar, &QAbstractSlider::actionTriggered, &bar, [&bar](int action) {
    int step = 0;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub:
        step = bar.singleStep();
        break;
      case QAbstractSlider::SliderSingleStepAdd:
        step = -bar.singleStep();
        break;
      case QAbstractSlider::SliderPageStepSub:
        step = bar.pageStep();
        break;
      case QAbstractSlider::SliderPageStepAdd:
        step = -bar.pageStep();
        break;
      default:
        return;
    }
    bar.setSliderPosition(std::clamp(bar.value() + step, bar.minimum(), bar.maximum()));
  });
  bar.installEventFilter(new WheelUpRaises(&bar));
}

}  // namespace vpm::ui
