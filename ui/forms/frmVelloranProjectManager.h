// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the program's only top-level window, holding every control of the project
// manager under the name the program knows it by. Behaviour lives in the core; the window is
// reached through QtFormView and, for start-up, through ui().
#include <QWidget>
#include <memory>

namespace Ui {
class frmVelloranProjectManager;
}

class frmVelloranProjectManager : public QWidget {
  Q_OBJECT

 public:
  /// Loads the window hidden at its design size (client area 9135 x 8595 twips).
  explicit frmVelloranProjectManager(QWidget* parent = nullptr);
  ~frmVelloranProjectManager() override;

  /// The window's controls (ui().btnProcess, ...).
  Ui::frmVelloranProjectManager& ui() { return *ui_; }

 protected:
  /// The window's height hides or shows the debug lists below the other controls.
  void resizeEvent(QResizeEvent* event) override;

 private:
  /// A control that lies outside the window's client area (the debug lists while the window is
  /// short) takes no keyboard focus: Tab never stops on a control the user cannot see.
  void KeepFocusInView();

  std::unique_ptr<Ui::frmVelloranProjectManager> ui_;
};
