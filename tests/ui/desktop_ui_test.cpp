// SPDX-License-Identifier: GPL-3.0-or-later
// The program on the desktop: its icon on every window, and one window per user that takes the
// files of later starts over its local socket.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>

#include "AppIdentity.h"
#include "Program.h"
#include "QtHost.h"
#include "QtMessenger.h"
#include "SingleInstance.h"
#include "app/AppState.h"
#include "forms/frmReadPRJ.h"
#include "runtime/Messages.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using vpm::test::ScopedEnv;
using vpm::test::TempDir;
using vpm::ui::HandOver;

namespace {

// Another user's program that takes the start-up socket's name first. This executable, started
// under another uid with VPM_TEST_SQUAT naming a file, listens on each socket named in
// VPM_TEST_SQUAT_SOCKETS (one per line, its folder made first and open to all), creates the file
// when it listens, appends to it every byte that reaches it, and answers "ok" as a window would.
[[noreturn]] void Squat(const char* record, const char* sockets) {
  std::vector<pollfd> listening;
  std::istringstream names(sockets);
  for (std::string path; std::getline(names, path);) {
    const std::string folder = path.substr(0, path.rfind('/'));
    ::mkdir(folder.c_str(), 0777);
    ::chmod(folder.c_str(), 0777);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) ::_exit(3);
    ::chmod(path.c_str(), 0777);
    listening.push_back({fd, POLLIN, 0});
  }
  std::ofstream(record, std::ios::binary).flush();
  for (;;) {
    if (::poll(listening.data(), listening.size(), -1) <= 0) continue;
    for (pollfd& l : listening) {
      if (!(l.revents & POLLIN)) continue;
      const int peer = ::accept(l.fd, nullptr, nullptr);
      if (peer < 0) continue;
      pollfd in{peer, POLLIN, 0};
      char buffer[4096];
      ssize_t got = 0;
      while (::poll(&in, 1, 2000) > 0 && (got = ::read(peer, buffer, sizeof buffer)) > 0) {
        std::ofstream(record, std::ios::binary | std::ios::app).write(buffer, got);
        if (::write(peer, "ok\n", 3) != 3) break;
      }
      ::close(peer);
    }
  }
}

const bool kSquatter = [] {
  if (const char* record = std::getenv("VPM_TEST_SQUAT")) Squat(record, std::getenv("VPM_TEST_SQUAT_SOCKETS"));
  return false;
}();

TEST(DesktopUi, EveryWindowShowsTheApplicationIconAtEachRenderedSize) {
  vpm::ui::SetApplicationIdentity();
  EXPECT_EQ(QGuiApplication::desktopFileName(), QString(vpm::ui::kDesktopId));
  frmReadPRJ form;
  const QList<QSize> sizes = form.windowIcon().availableSizes();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  EXPECT_FALSE(form.windowIcon().pixmap(48, 48).toImage().isNull());
}

TEST(DesktopUi, ALaterStartHandsItsFileToTheRunningWindow) {
  TempDir dir;
  const QString name = QString::fromStdString(dir.Native("vpm.socket"));
  std::vector<std::string> received;
  vpm::ui::SingleInstanceServer server(name, [&received](const std::string& p) { received.push_back(p); });
  ASSERT_TRUE(server.Listening());

  // The later start blocks on its socket, so it runs beside the window's event loop. The path's
  // bytes pass as they are: UTF-8, a Latin-1 folder name that is no UTF-8, a line feed, a "%".
  const std::vector<std::string> files = {"/home/ann/Tracks/Dune/Dune.prj", "Z:\\Tracks\\Dune \xc3\xa9.prj",
                                          "/home/ann/Caf\xe9/Dune.prj", "/home/ann/two\nlines/100%.prj", ""};
  for (const std::string& file : files) {
    auto handed = std::async(std::launch::async, [&] { return vpm::ui::HandOverToRunningWindow(name, file); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(handed.get(), HandOver::Taken) << file;
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == files.size(); }));
  EXPECT_EQ(received, files);
}

TEST(DesktopUi, WithoutARunningWindowTheStartGoesOnAtOnce) {
  TempDir dir;
  const QString name = QString::fromStdString(dir.Native("vpm.socket"));
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(vpm::ui::HandOverToRunningWindow(name, "/x.prj"), HandOver::NoWindow);
  EXPECT_LT(clock.elapsed(), 1000);

  // A socket file left by a window that was killed: the next window takes the name over.
  QFile stale(name);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  EXPECT_EQ(vpm::ui::HandOverToRunningWindow(name, "/x.prj"), HandOver::NoWindow);
  vpm::ui::SingleInstanceServer server(name, [](const std::string&) {});
  EXPECT_TRUE(server.Listening());
}

// The desktop's "Open with" on a file the window cannot open: the window answers the second
// start, shows its message, and goes on after OK (the second start has hung up meanwhile).
TEST(DesktopUi, AHandedOverFileThatCannotBeOpenedLeavesTheWindowRunning) {
  TempDir dir;
  const QString runtime = QString::fromStdString(dir.Native("run"));
  ASSERT_TRUE(QDir().mkpath(runtime));
  vpm::AppState state;
  vpm::ui::QtHost host(state);
  vpm::ui::RegisterForms(host);
  host.Load(vpm::forms::kMain);
  host.Show(vpm::forms::kMain);
  vpm::ui::QtMessenger boxes;
  vpm::ScopedMessenger shown(&boxes);
  vpm::ui::SingleInstanceServer server(runtime + "/velloran-project-manager.socket",
                                       [&](const std::string& p) { vpm::ui::TakeHandedOver(state, host, p); });
  ASSERT_TRUE(server.Listening());

  // OK is pressed once the second start has ended and the window has had time to see it go.
  QProcess second;
  QString shownText;
  QElapsedTimer sinceEnded;
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || second.state() != QProcess::NotRunning) return;
    if (!sinceEnded.isValid()) sinceEnded.start();
    if (sinceEnded.elapsed() < 500) return;
    // What the box's own loop deletes when it gets to it (the socket the second start hung up)
    // is deleted now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shownText = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  presser.start(20);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", runtime);
  second.setProcessEnvironment(env);
  const QString missing = QString::fromStdString(dir.Native("Missing/Missing.prj"));
  second.start(VPM_EXE, {missing});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shownText.isEmpty(); }, 20000));
  EXPECT_EQ(second.exitCode(), 0) << "the second start was answered";
  EXPECT_TRUE(shownText.startsWith("Cannot open the project file " + missing)) << shownText.toStdString();
  QTest::qWait(200);  // the socket's handlers return after the box
  EXPECT_TRUE(host.Widget(vpm::forms::kMain)->isVisible());
  host.Hide(vpm::forms::kMain);
}

// Another user takes the socket's name first: nothing is handed to that user's program, and
// this start goes on with a window of its own.
TEST(DesktopUi, AStartUpSocketOfAnotherUserIsLeftAlone) {
  const QString setpriv = QStandardPaths::findExecutable("setpriv");
  if (::geteuid() != 0 || setpriv.isEmpty()) GTEST_SKIP() << "needs root and setpriv to run a program as a second user";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.Native().c_str(), 0711), 0);  // the other user passes through to the shared folder
  const QString shared = QString::fromStdString(dir.Native("shared"));  // a temporary folder all users share
  ASSERT_TRUE(QDir().mkpath(shared + "/run"));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(shared + "/run").constData(), 01777), 0);
  const QString uid = QString::number(::geteuid());

  struct Case {
    const char* what;
    std::optional<QByteArray> runtimeDir;
    QStringList squatted;
    HandOver expected;
  };
  const std::vector<Case> cases = {
      {"no runtime folder: the private folder made first by the other user, and the name earlier versions used",
       std::nullopt,
       {shared + "/velloran-project-manager-" + uid + "/velloran-project-manager.socket",
        shared + "/velloran-project-manager-" + uid + ".socket"},
       HandOver::NoWindow},
      {"a runtime folder others may write in",
       QFile::encodeName(shared + "/run"),
       {shared + "/run/velloran-project-manager.socket"},
       HandOver::Foreign},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString record = shared + "/received";
    QFile::remove(record);
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VPM_TEST_SQUAT", record);
    env.insert("VPM_TEST_SQUAT_SOCKETS", c.squatted.join('\n'));
    env.insert("VPM_TEST_HOME", shared);
    other.setProcessEnvironment(env);
    other.start(setpriv,
                {"--reuid=65534", "--regid=65534", "--clear-groups", "--", QCoreApplication::applicationFilePath()});
    if (!QTest::qWaitFor([&] { return QFile::exists(record) || other.state() == QProcess::NotRunning; }, 10000) ||
        !QFile::exists(record))
      GTEST_SKIP() << "the second user cannot run this test's executable (exit " << other.exitCode()
                   << "): " << other.readAllStandardError().toStdString();

    ScopedEnv tmp("TMPDIR", QFile::encodeName(shared).constData());
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeDir ? c.runtimeDir->constData() : nullptr);
    QString problem;
    const QString name = vpm::ui::SingleInstanceSocketName(&problem);
    EXPECT_EQ(vpm::ui::HandOverToRunningWindow(name, "/home/ann/Tracks/Secret/Secret.prj"), c.expected);
    if (!c.runtimeDir) {
      EXPECT_TRUE(name.isEmpty());
      EXPECT_TRUE(problem.endsWith("velloran-project-manager-" + uid + " belongs to another user"))
          << problem.toStdString();
      vpm::ui::SingleInstanceServer window(name, [](const std::string&) {});
      EXPECT_FALSE(window.Listening()) << "the window listens in no folder of another user";
    }
    other.kill();
    other.waitForFinished();
    QFile got(record);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), QByteArray()) << "the other user received a file";
  }
}

}  // namespace
