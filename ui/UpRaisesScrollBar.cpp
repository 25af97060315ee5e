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
  // Qt keeps the arrows and page clicks at their usual direction; mirror their steps.
  QObject::connect(&bar, &QAbstractSlider::actionTriggered, &bar, [&bar](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd:
      case QAbstractSlider::SliderSingleStepSub:
      case QAbstractSlider::SliderPageStepAdd:
      case QAbstractSlider::SliderPageStepSub:
        bar.setSliderPosition(std::clamp(2 * bar.value() - bar.sliderPosition(), bar.minimum(), bar.maximum()));
        break;
      default:
        break;
    }
  });
  bar.installEventFilter(new WheelUpRaises(&bar));
}

}  // namespace vpm::ui
