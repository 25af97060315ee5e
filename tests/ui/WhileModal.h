// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the window tests: what the user does in a modal window another action brings up.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vpm::test {

/// Runs `open` (which shows a modal window and returns when it is hidden); while the modal window
/// is up, `inside` gets it. True when a modal window came up.
inline bool WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside) {
  bool came = false;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    came = true;
    inside(modal);
  });
  open();
  return came;
}

}  // namespace vpm::test
