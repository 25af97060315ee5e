// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One window per user: a second start of the program hands the project it was given to the
// running window (over a local socket only this user can reach) and ends.
//
// The socket lies in $XDG_RUNTIME_DIR, or else in a folder of the temporary folder that only this
// user may enter; both ends check that the other runs as the same user before anything passes,
// so another user can neither learn the files handed over nor stand in for the window.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace vpm::ui {

/// The socket the running window listens on: in $XDG_RUNTIME_DIR when set, else in the private
/// folder "velloran-project-manager-<uid>" of the temporary folder, made 0700 when missing. Empty
/// when that folder is not this user's own private folder (another user made it, or its mode lets
/// others in) or cannot be made; `problem` then says why, and the program runs on its own.
QString SingleInstanceSocketName(QString* problem = nullptr);

/// How a hand-over went.
enum class HandOver {
  Taken,     ///< the running window took the file
  NoWindow,  ///< nobody listens (the caller starts a window of its own)
  Foreign,   ///< the socket is held by another user's process: nothing was sent to it
};

/// Hands a project file (the path's bytes as given, a native absolute path or a Windows path, or
/// "" for none) to a running window of this user.
HandOver HandOverToRunningWindow(const QString& socketName, const std::string& project, int timeoutMs = 2000);

/// The running window's side: listens on the socket and calls `received` with each file handed
/// over ("" when the second start named none). `received` runs from the event loop once the
/// second start has been answered and the socket's own handlers have returned, so it may open
/// message boxes.
class SingleInstanceServer : public QObject {
 public:
  SingleInstanceServer(const QString& socketName, std::function<void(const std::string& project)> received);
  ~SingleInstanceServer() override;
  /// False when the socket could not be made (the program then runs without handing over).
  bool Listening() const;

 private:
  void Accept();
  void Take(QLocalSocket* socket);
  QLocalServer* server_;
  std::function<void(const std::string&)> received_;
};

}  // namespace vpm::ui
