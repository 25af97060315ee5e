// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's messenger: shows every core message as a QMessageBox over the active window.
#include "runtime/Messages.h"

class QString;

namespace vpm::ui {

class QtMessenger : public vpm::Messenger {
 public:
  vpm::MsgAnswer Show(const vpm::Message& message) override;
};

/// Windows-1252 bytes -> QString, and back (characters outside the code page become "?").
QString FromAnsi(const std::string& bytes);
std::string ToAnsi(const QString& text);

/// The application's default title: the program's file name without extension.
QString DefaultTitle();

/// The width a title bar needs to show `title` whole: the title in bold, the window's icon and
/// its close box. Message boxes are at least this wide.
int TitleBarWidth(const QString& title);

}  // namespace vpm::ui
