// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <cstring>

namespace vpm::ui {
namespace {

// One line per hand-over: the file's bytes percent-encoded (so that any byte, a line feed or
// bytes that are not UTF-8 among them, passes unchanged), ended by a line feed.
constexpr qint64 kMaxMessage = 64 * 1024;

QByteArray Encode(const std::string& project) {
  return QByteArray::fromStdString(project).toPercentEncoding("/") + '\n';
}

std::string Decode(QByteArray line) {
  line.chop(1);  // its line feed
  return QByteArray::fromPercentEncoding(line).toStdString();
}

// The user the process at the other end of a connected local socket runs as; -1 when it
// cannot be told.
qint64 PeerUser(const QLocalSocket& socket) {
  struct ucred cred {};
  socklen_t size = sizeof cred;
  const auto fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred) return -1;
  return cred.uid;
}

bool SameUser(const QLocalSocket& socket) {
  return PeerUser(socket) == static_cast<qint64>(::geteuid());
}

// The private folder of the socket: made 0700 when missing; taken only when it is a folder (not
// a link) of this user that no one else may enter. Gives false with the reason otherwise.
bool PrivateFolder(const QString& folder, QString& problem) {
  const QByteArray path = QFile::encodeName(folder);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    problem = "the folder " + folder + " cannot be made: " + QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) {
    problem = "the folder " + folder + " cannot be read: " + QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    problem = folder + " is not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    problem = "the folder " + folder + " belongs to another user";
    return false;
  }
  if ((st.st_mode & 077) != 0) {
    problem = "the folder " + folder + " may be entered by other users";
    return false;
  }
  return true;
}

}  // namespace

QString SingleInstanceSocketName(QString* problem) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime + "/velloran-project-manager.socket";
  const QString folder = QDir::tempPath() + "/velloran-project-manager-" + QString::number(::geteuid());
  QString why;
  if (!PrivateFolder(folder, why)) {
    if (problem) *problem = why;
    return {};
  }
  return folder + "/velloran-project-manager.socket";
}

HandOver HandOverToRunningWindow(const QString& socketName, const std::string& project, int timeoutMs) {
  if (socketName.isEmpty()) return HandOver::NoWindow;
  QLocalSocket socket;
  socket.connectToServer(socketName);
  if (!socket.waitForConnected(timeoutMs)) return HandOver::NoWindow;
  // Whoever listens must be this user's own window: nothing goes to anyone else.
  if (!SameUser(socket)) return HandOver::Foreign;
  socket.write(Encode(project));
  if (!socket.waitForBytesWritten(timeoutMs)) return HandOver::NoWindow;
  // The window answers once it has taken the file, so that this start ends only then.
  return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("ok") ? HandOver::Taken : HandOver::NoWindow;
}

SingleInstanceServer::SingleInstanceServer(const QString& socketName, std::function<void(const std::string&)> received)
    : server_(new QLocalServer(this)), received_(std::move(received)) {
  if (socketName.isEmpty()) return;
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
    if (!SameUser(*socket)) {  // another user's process: it gets no answer and opens nothing
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Take(socket); });
    Take(socket);  // the line may have arrived before the connection was taken
  }
}

void SingleInstanceServer::Take(QLocalSocket* socket) {
  if (socket->bytesAvailable() > kMaxMessage) {
    socket->abort();
    return;
  }
  if (!socket->canReadLine()) return;
  const std::string project = Decode(socket->readLine());
  socket->write("ok\n");
  socket->flush();
  // The file is opened from the event loop, after this handler has returned: opening may show a
  // message box, whose own event loop sees the second start hang up and deletes this socket.
  QTimer::singleShot(0, this, [this, project] { received_(project); });
}

}  // namespace vpm::ui
