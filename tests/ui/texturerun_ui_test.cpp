// SPDX-License-Identifier: GPL-3.0-or-later
// A textured run on the real windows: Process starts the texture compiler stand-in, the runner
// window's own timers (the event loop's) watch it, and the run completes with the results copied
// into the project, while the windows keep taking events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <filesystem>

#include "QtHost.h"
#include "QtMessenger.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "app/Pause.h"
#include "controls/Main.h"
#include "controls/RunMakeCmp.h"
#include "forms/frmRunMakeCmp.h"
#include "forms/frmVelloranProjectManager.h"
#include "platform/Process.h"
#include "platform/WinPath.h"
#include "processing/Completion.h"
#include "processing/MakeCmpRunner.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"
#include "support/TextureFixture.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

class TextureRunUi : public ::testing::Test {
 protected:
  TextureRunUi() : host(state) {
    host.Register(vpm::forms::kMain, [] { return new frmVelloranProjectManager(); });
    host.Register(vpm::forms::kRunMakeCmp, [] { return new frmRunMakeCmp(); });
    std::filesystem::create_directories(dir.Native("Program"));
    services->appLocation = vpm::AppLocation{dir.Win("Program"), "vpm"};
    // The waits on the tool are real: each lasts only until what it waits for is there.
    services->pause = [this](int ms) {
      paused += ms;
      QTest::qSleep(ms);
    };
    services->showChangeLog = [](const std::string&, const std::string&) {};
    state.PI = 4.0 * std::atan(1.0);
    state.GenerateLogFile = true;
    state.DeleteTempFiles = true;
    state.DeleteTempObjects = true;
    state.UserModelsPath = dir.Win("UserModels");
    vpm::test::WriteSlt(dir, "UserModels", "Rock", {"Stone.tga", "Moss.tga"});
    vpm::test::WriteSlt(dir, "UserModels", "Tree", {"Bark.tga"});
    int seed = 1;
    for (const char* t : {"Stone.tga", "Moss.tga", "Bark.tga"})
      dir.Write(std::string("UserModels/") + t, vpm::test::SmallTga(seed++, 32));
    host.Load(vpm::forms::kMain);
    host.Show(vpm::forms::kMain);
    vpm::ResetMainWindow(state, host.Form(vpm::forms::kMain));
    vpm::GetInternalCUBfiles(host.Form(vpm::forms::kMain));
    host.Form(vpm::forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);
  }
  ~TextureRunUi() override { host.Hide(vpm::forms::kMain); }
  QWidget* Main() { return host.Widget(vpm::forms::kMain); }
  void OpenAndProcess(const std::string& prj) {
    host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
    QTest::mouseClick(Main()->findChild<QPushButton*>(vpm::ctl::Main::btnBrowseProjectFile), Qt::LeftButton);
    ASSERT_TRUE(Main()->findChild<QPushButton*>(vpm::ctl::Main::btnProcess)->isEnabled());
    ASSERT_TRUE(Main()->findChild<QCheckBox*>(vpm::ctl::Main::chkProcessTextures)->isChecked());
    messages.messages.clear();
    QTest::mouseClick(Main()->findChild<QPushButton*>(vpm::ctl::Main::btnProcess), Qt::LeftButton);
  }
  bool RunOver() const {
    for (const auto& m : messages.messages)
      if (m.text == "VPM Processing Complete!" || m.text.rfind("Errors found", 0) == 0) return true;
    return false;
  }

  int paused = 0;  // ms
  TempDir dir;
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ScopedServices services;
  vpm::ui::QtHost host;
};

TEST_F(TextureRunUi, TheRunnerWindowWatchesTheToolAndTheRunCompletes) {
  // The stand-in, after a second of its own, so that the windows have that time to take events.
  const std::string script =
      dir.Write("Program/makecmp.exe", "#!/bin/sh\nsleep 1\nexec '" + vpm::test::MakeCmpStandIn() + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ProjectFixture p(dir);
  OpenAndProcess(p.Write());

  // Process returned while the tool works: the runner window is up, the main window waits.
  QWidget* runner = host.Widget(vpm::forms::kRunMakeCmp);
  ASSERT_NE(runner, nullptr);
  EXPECT_TRUE(runner->isVisible());
  EXPECT_FALSE(runner->isEnabled());
  EXPECT_FALSE(Main()->isEnabled());
  EXPECT_EQ(runner->windowTitle(), "Run MakeCMP");
  EXPECT_TRUE(runner->findChild<QLabel*>(vpm::ctl::RunMakeCmp::lblStatus)->text().startsWith("Processing:"));
  EXPECT_TRUE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer1)->isActive());
  EXPECT_TRUE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer2)->isActive());
  const vpm::platform::TaskId tool = state.MakeCmpTaskID;

  // The event loop keeps running (a zero timer of ours fires) while the tool works.
  int ticks = 0;
  QTimer responsive;
  QObject::connect(&responsive, &QTimer::timeout, [&] { ++ticks; });
  responsive.start(10);
  QTRY_VERIFY_WITH_TIMEOUT(RunOver(), 20000);
  EXPECT_GT(ticks, 50) << "the windows took events while the tool worked";

  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"VPM Processing Complete!"});
  EXPECT_FALSE(runner->isVisible());
  EXPECT_TRUE(Main()->isEnabled());
  EXPECT_FALSE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer1)->isActive());
  EXPECT_FALSE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer2)->isActive());
  for (const char* result : {".pal", ".cmp", ".tex"}) EXPECT_FALSE(p.Read(result).empty()) << result;
  EXPECT_FALSE(dir.Exists("Dune/Dune_ObjectTGA")) << "DeleteTempObjects is on";
  QTRY_VERIFY_WITH_TIMEOUT(!vpm::platform::TaskRunning(tool), 5000);
  EXPECT_NE(p.Read("_Changes.txt").find("Data from Rainbow's makecmp.log file..."), std::string::npos);
  EXPECT_LT(paused, 1000) << "the job went over at once, and the copy-back waited only for the tool to end";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no hourglass is left over from the polls";
}

TEST_F(TextureRunUi, AToolThatNeverFinishesEndsAtTheTimeLimit) {
  std::filesystem::copy_file(vpm::test::HangingMakeCmp(dir), dir.Native("Program/makecmp.exe"));
  std::filesystem::permissions(dir.Native("Program/makecmp.exe"), std::filesystem::perms::owner_all);
  state.MakeCmpTimeLimit = 2500;  // the program gives the tool 45000 ms
  ProjectFixture p(dir);
  OpenAndProcess(p.Write());
  const vpm::platform::TaskId tool = state.MakeCmpTaskID;
  ASSERT_NE(tool, 0);
  QTRY_VERIFY_WITH_TIMEOUT(RunOver(), 20000);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{vpm::kMakeCmpFailed,
                                                         "Errors found: VPM Processing Incomplete.  Please check your log file."}));
  EXPECT_TRUE(Main()->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(!vpm::platform::TaskRunning(tool), 5000);
}

// The close box and Alt+F4 reach a window as the window system's close request.
void CloseByWindowSystem(QWidget* window) {
  ASSERT_NE(window->windowHandle(), nullptr);
  window->windowHandle()->close();
}

TEST_F(TextureRunUi, TheRunnerWindowStaysUpToTheEndOfItsRun) {
  std::filesystem::copy_file(vpm::test::MakeCmpStandIn(), dir.Native("Program/makecmp.exe"));
  ProjectFixture p(dir);
  OpenAndProcess(p.Write());
  QWidget* runner = host.Widget(vpm::forms::kRunMakeCmp);
  ASSERT_NE(runner, nullptr);
  ASSERT_TRUE(runner->isVisible());

  CloseByWindowSystem(runner);
  EXPECT_TRUE(runner->isVisible()) << "the close is refused while the tool works";
  EXPECT_TRUE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer1)->isActive());
  EXPECT_TRUE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer2)->isActive());

  // The run goes on to its completion: results copied back, temporaries gone, the window usable.
  QTRY_VERIFY_WITH_TIMEOUT(RunOver(), 20000);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"VPM Processing Complete!"});
  EXPECT_TRUE(Main()->isEnabled());
  EXPECT_FALSE(runner->isVisible());
  for (const char* result : {".pal", ".cmp", ".tex"}) EXPECT_FALSE(p.Read(result).empty()) << result;
  EXPECT_FALSE(dir.Exists("Dune/Dune_ObjectTGA"));
  EXPECT_FALSE(dir.Exists("Dune/xyz123abc987def654.ini"));
}

TEST_F(TextureRunUi, ClosingTheProgramDuringARunAsksAndAStopEndsTheToolAndItsTemporaries) {
  std::filesystem::copy_file(vpm::test::HangingMakeCmp(dir), dir.Native("Program/makecmp.exe"));
  std::filesystem::permissions(dir.Native("Program/makecmp.exe"), std::filesystem::perms::owner_all);
  state.MakeCmpTimeLimit = 600000;
  ProjectFixture p(dir);
  OpenAndProcess(p.Write());
  const vpm::platform::TaskId tool = state.MakeCmpTaskID;
  ASSERT_NE(tool, 0);
  QWidget* runner = host.Widget(vpm::forms::kRunMakeCmp);
  ASSERT_TRUE(runner->isVisible());
  auto temporaries = [&] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Native("Dune")))
      if (entry.path().filename().string().rfind("xyz123abc987def654", 0) == 0) ++n;
    return n;
  };
  ASSERT_TRUE(dir.Exists("Dune/Dune_ObjectTGA"));
  ASSERT_GT(temporaries(), 0);
  const std::string ini = p.Read(".ini"), scn = p.Read(".scn"), prj = p.Read(".prj");

  {
    // On the real box No is the default: Enter keeps the run going.
    vpm::ui::QtMessenger real;
    vpm::ScopedMessenger shown{&real};
    QString text, defaultButton;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      text = box->text();
      if (box->defaultButton()) defaultButton = box->defaultButton()->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    CloseByWindowSystem(Main());
    EXPECT_EQ(text, "A project is being processed. Stop it and quit?");
    EXPECT_EQ(defaultButton.remove('&'), "No");
  }
  EXPECT_TRUE(Main()->isVisible());
  EXPECT_TRUE(runner->isVisible());
  EXPECT_TRUE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer1)->isActive()) << "the log is polled again";
  EXPECT_TRUE(vpm::platform::TaskRunning(tool));

  messages.Answer(vpm::MsgAnswer::Yes);
  CloseByWindowSystem(Main());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, vpm::kStopRunQuestion);
  EXPECT_EQ(messages.messages[0].buttons, vpm::MsgButtons::YesNo);
  EXPECT_EQ(messages.messages[0].defaultButton, 1);
  EXPECT_TRUE(host.ShuttingDown());
  EXPECT_FALSE(vpm::platform::TaskRunning(tool)) << "the compiler is ended";
  EXPECT_FALSE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer1)->isActive());
  EXPECT_FALSE(runner->findChild<QTimer*>(vpm::ctl::RunMakeCmp::Timer2)->isActive());
  // The temporaries are gone; the project's files stay as the run had left them.
  EXPECT_FALSE(dir.Exists("Dune/Dune_ObjectTGA"));
  EXPECT_EQ(temporaries(), 0);
  EXPECT_EQ(p.Read(".ini"), ini);
  EXPECT_EQ(p.Read(".scn"), scn);
  EXPECT_EQ(p.Read(".prj"), prj);
  EXPECT_NE(p.Read("_Changes.txt").find(vpm::kRunStopped), std::string::npos);
  EXPECT_EQ(state.RunLock, nullptr) << "the folder is free for the next run";
}

}  // namespace
