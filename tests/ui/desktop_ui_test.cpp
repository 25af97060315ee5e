// SPDX-License-Identifier: GPL-3.0-or-later
// The program on the desktop: its icon on every window, and one window per user that takes the
// files of later starts over its local socket.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <future>

#include "AppIdentity.h"
#include "SingleInstance.h"
#include "forms/frmReadPRJ.h"
#include "support/TempDir.h"

using vpm::test::TempDir;

namespace {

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
  QStringList received;
  vpm::ui::SingleInstanceServer server(name, [&received](const QString& p) { received << p; });
  ASSERT_TRUE(server.Listening());

  // The later start blocks on its socket, so it runs beside the window's event loop.
  for (const QString& file : {QString("/home/ann/Tracks/Dune/Dune.prj"), QString("Z:\\Tracks\\Dune é.prj"), QString()}) {
    auto handed = std::async(std::launch::async, [&] { return vpm::ui::HandOverToRunningWindow(name, file); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(handed.get()) << file.toStdString();
  }
  EXPECT_EQ(received, QStringList({"/home/ann/Tracks/Dune/Dune.prj", "Z:\\Tracks\\Dune é.prj", ""}));
}

TEST(DesktopUi, WithoutARunningWindowTheStartGoesOnAtOnce) {
  TempDir dir;
  const QString name = QString::fromStdString(dir.Native("vpm.socket"));
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(vpm::ui::HandOverToRunningWindow(name, "/x.prj"));
  EXPECT_LT(clock.elapsed(), 1000);

  // A socket file left by a window that was killed: the next window takes the name over.
  QFile stale(name);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  EXPECT_FALSE(vpm::ui::HandOverToRunningWindow(name, "/x.prj"));
  vpm::ui::SingleInstanceServer server(name, [](const QString&) {});
  EXPECT_TRUE(server.Listening());
}

}  // namespace
