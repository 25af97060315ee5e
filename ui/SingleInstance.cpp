// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace vpm::ui {
namespace {

// One line per hand-over: the file as UTF-8, ended by a line feed.
constexpr qint64 kMaxMessage = 64 * 1024;

}  // namespace

QString SingleInstanceSocketName() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime + "/velloran-project-manager.socket";
  return QDir::tempPath() + "/velloran-project-manager-" + QString::number(::getuid()) + ".socket";
}

bool HandOverToRunningWindow(const QString& socketName, const QString& project, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketName);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(project.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The window answers once it has taken the file, so that this start ends only then.
  return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("ok");
}

SingleInstanceServer::SingleInstanceServer(const QString& socketName, std::function<void(const QString&)> received)
    : server_(new QLocalServer(this)), received_(std::move(received)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketName)) {
    // A socket left by a window that ended without closing it: nobody answers on it.
    QLocalSocket probe;
    probe.connectToServer(socketName);
    if (!probe.waitForConnected(500)) {
      QLocalServer::removeServer(socketName);
      server_->listen(socketName);
    }
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleInstanceServer::Accept);
}

SingleInstanceServer::~SingleInstanceServer() { server_->close(); }

bool SingleInstanceServer::Listening() const { return server_->isListening(); }

void SingleInstanceServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto take = [this, socket] {
      if (socket->bytesAvailable() > kMaxMessage) {
        socket->abort();
        return;
      }
      if (!socket->canReadLine()) return;
      const QString project = QString::fromUtf8(socket->readLine()).chopped(1);
      socket->write("ok\n");
      socket->flush();
      received_(project);
    };
    connect(socket, &QLocalSocket::readyRead, this, take);
    take();  // the line may have arrived before the connection was taken
  }
}

}  // namespace vpm::ui
