// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One window per user: a second start of the program hands the project it was given to the
// running window (over a local socket only this user can reach) and ends.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace vpm::ui {

/// The socket the running window listens on: in $XDG_RUNTIME_DIR when set, else in the
/// temporary folder with the user's id in its name.
QString SingleInstanceSocketName();

/// Hands a project file (a native absolute path, or "" for none) to a running window. True when
/// a window took it; false when none runs (the caller then starts normally).
bool HandOverToRunningWindow(const QString& socketName, const QString& project, int timeoutMs = 2000);

/// The running window's side: listens on the socket and calls `received` with each file handed
/// over ("" when the second start named none).
class SingleInstanceServer : public QObject {
 public:
  SingleInstanceServer(const QString& socketName, std::function<void(const QString& project)> received);
  ~SingleInstanceServer() override;
  /// False when the socket could not be made (the program then runs without handing over).
  bool Listening() const;

 private:
  void Accept();
  QLocalServer* server_;
  std::function<void(const QString&)> received_;
};

}  // namespace vpm::ui
