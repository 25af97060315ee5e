// SPDX-License-Identifier: GPL-3.0-or-later
#include "LaunchFeedback.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace vpm::ui {
namespace {

class LaunchFeedback : public QObject {
 public:
  LaunchFeedback(QAbstractButton& button, int limitMs) : QObject(&button) {
    limit_.setSingleShot(true);
    limit_.setInterval(limitMs);
    connect(&limit_, &QTimer::timeout, this, &LaunchFeedback::Stop);
    // Connected when the form is built, before the program's own handler of the click: the cursor
    // is busy while that handler starts the program.
    connect(&button, &QAbstractButton::clicked, this, &LaunchFeedback::Start);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive) Stop();
    });
  }
  ~LaunchFeedback() override { Stop(); }

 private:
  void Start() {
    if (busy_) return;
    busy_ = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    limit_.start();
    qApp->installEventFilter(this);  // watches for a message window while the cursor is busy
  }
  void Stop() {
    if (!busy_) return;
    busy_ = false;
    limit_.stop();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
  }

  // A modal window of ours shown (the launch error, or any question) ends the busy cursor.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && w->windowModality() != Qt::NonModal) Stop();
    }
    return false;
  }

  QTimer limit_;
  bool busy_ = false;
};

}  // namespace

void ShowBusyWhileLaunching(QAbstractButton& button, int limitMs) {
  new LaunchFeedback(button, limitMs);
}

}  // namespace vpm::ui
