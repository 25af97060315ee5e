// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small window that asks which Wine prefix holds the game the user means: one line per
// prefix (its folder, the game folder its registry names, the front end it belongs to), and a
// button to pick any other folder. Its controls carry object names, so tests drive it as a user.
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "app/Host.h"

class QListWidget;

namespace vpm::ui {

class WinePrefixChooser : public QDialog {
  Q_OBJECT
 public:
  /// `askFolder` asks for another folder (a native path, "" when cancelled).
  WinePrefixChooser(const std::vector<vpm::platform::WinePrefixInfo>& found, const std::string& current,
                    std::function<QString()> askFolder, QWidget* parent = nullptr);

  /// What the user picked once the dialog has been accepted.
  const std::optional<vpm::WinePrefixPick>& Pick() const { return pick_; }

 private:
  void UseSelected();
  void OtherFolder();

  std::vector<vpm::platform::WinePrefixInfo> found_;
  std::function<QString()> askFolder_;
  QListWidget* list_ = nullptr;
  std::optional<vpm::WinePrefixPick> pick_;
};

/// One line of the chooser's list for a prefix.
QString WinePrefixLine(const vpm::platform::WinePrefixInfo& info);

}  // namespace vpm::ui
