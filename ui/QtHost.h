// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows for the core: creates each form on first load from its factory, shows
// them modelessly or modally, asks the system's file dialog, and ends the program.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "QtFormView.h"
#include "app/AppState.h"
#include "app/Host.h"

namespace vpm::ui {

class QtHost : public QObject, public vpm::Host {
  Q_OBJECT
 public:
  using Factory = std::function<QWidget*()>;

  explicit QtHost(vpm::AppState& state);
  ~QtHost() override;

  /// How to make each window, by its name.
  void Register(const std::string& formName, Factory factory);

  vpm::FormView& Form(const std::string& formName) override;
  void Load(const std::string& formName) override;
  void Show(const std::string& formName) override;
  void ShowModal(const std::string& formName) override;
  void Hide(const std::string& formName) override;
  std::string AskFile(const vpm::FileDialogRequest& request) override;
  bool Interactive() const override { return true; }
  /// Shows the Wine prefix chooser (WinePrefixChooser) over the main window.
  std::optional<vpm::WinePrefixPick> ChooseWinePrefix(const std::vector<vpm::platform::WinePrefixInfo>& found,
                                                      const std::string& current) override;
  void ShutDown() override;
  bool ShuttingDown() const override { return shuttingDown_; }
  /// Processes the pending window events once; a nested call returns at once.
  void DoEvents() override;
  /// True while DoEvents runs, that is while a handler of the core is at work.
  bool InDoEvents() const { return inDoEvents_; }

  /// The widget of a loaded window (nullptr when not loaded).
  QWidget* Widget(const std::string& formName) const;

  /// Replaces the system's file dialog (tests): gets the request, returns a Windows path or "".
  std::function<std::string(const vpm::FileDialogRequest&)> fileDialogOverride;
  /// Replaces the system's folder dialog of the Wine prefix chooser (tests): a native folder or "".
  std::function<QString()> folderDialogOverride;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Loaded {
    QPointer<QWidget> widget;
    QtFormView* view = nullptr;
    /// Centred on the screen since the form was loaded: it is not centred again while it stays
    /// loaded, so a window the user moved stays where it was put.
    bool centred = false;
  };
  Loaded& Ensure(const std::string& formName);
  /// Centres a loaded form once: at its first showing, when its size is final.
  void CentreOnce(Loaded& form);

  vpm::AppState& state_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, Loaded> loaded_;
  bool shuttingDown_ = false;
  bool inDoEvents_ = false;
};

/// Turns "PRJ File (*.prj)|*.prj" into Qt's name filters, with each pattern also matching the
/// other letter case ("*.prj" -> "*.prj *.PRJ"), since Windows file names ignore case.
QStringList QtNameFilters(const std::string& filter);

}  // namespace vpm::ui
