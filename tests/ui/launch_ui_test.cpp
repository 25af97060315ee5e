// SPDX-License-Identifier: GPL-3.0-or-later
// Opening documents and files as a user does in the real windows: the help page and the change
// log when the desktop cannot open them (our own viewer shows them after the launch error), and
// paths typed into the open dialogs as Windows paths or as native ones.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "DocumentViewer.h"
#include "QtHost.h"
#include "QtMessenger.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "controls/OpenFile.h"
#include "forms/frmOpenFile.h"
#include "forms/frmVelloranProjectManager.h"
#include "platform/WinPath.h"
#include "project/OpenFileDialog.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

class LaunchUi : public ::testing::Test {
 protected:
  LaunchUi() : host(state) {
    host.Register(vpm::forms::kMain, [] { return new frmVelloranProjectManager(); });
    host.Register(vpm::forms::kOpenFile, [] { return new frmOpenFile(); });
    state.PI = 4.0 * std::atan(1.0);
    state.GenerateLogFile = true;
    state.ViewChanges = true;
    state.UserModelsPath = dir.Win("UserModels");
    host.Load(vpm::forms::kMain);
    host.Show(vpm::forms::kMain);
    vpm::ResetMainWindow(state, host.Form(vpm::forms::kMain));
    vpm::GetInternalCUBfiles(host.Form(vpm::forms::kMain));
    host.Form(vpm::forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
  }
  ~LaunchUi() override {
    setenv("PATH", savedPath.c_str(), 1);
    host.Hide(vpm::forms::kMain);
  }
  template <typename T>
  T* W(const char* form, const char* name) {
    T* w = host.Widget(form)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // A desktop whose opener finds no program: only our failing "xdg-open" on PATH.
  void NoProgramToOpenDocuments() {
    const std::string opener =
        dir.Write("bin/xdg-open", "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    chmod(opener.c_str(), 0755);
    setenv("PATH", dir.Native("bin").c_str(), 1);
  }
  // The text of the visible document viewer window ("" when none shows).
  QString ViewerText() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "DocumentViewer" && w->isVisible())
        if (auto* b = w->findChild<QTextBrowser*>("DocumentText")) return b->toPlainText();
    return "";
  }

  TempDir dir;
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ScopedServices services;
  vpm::ui::QtHost host;
  vpm::ui::DocumentViewers viewers;
  std::string savedPath;
};

TEST_F(LaunchUi, HelpWithoutABrowserSaysSoAndShowsThePageInOurViewer) {
  dir.Write("Program/vpm_Help.html",
            "<html><body><h1>Velloran Project Manager Help</h1><p>Open a track.</p></body></html>");
  vpm::CurrentServices().appLocation = vpm::AppLocation{dir.Win("Program"), "vpm"};
  NoProgramToOpenDocuments();
  QTest::mouseClick(W<QPushButton>(vpm::forms::kMain, vpm::ctl::Main::btnViewHelp), Qt::LeftButton);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error launching help file."});
  EXPECT_TRUE(ViewerText().contains("Velloran Project Manager Help")) << ViewerText().toStdString();
  EXPECT_TRUE(ViewerText().contains("Open a track.")) << ViewerText().toStdString();
}

TEST_F(LaunchUi, TheChangeLogWithoutATextEditorIsShownInOurViewer) {
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
  QTest::mouseClick(W<QPushButton>(vpm::forms::kMain, vpm::ctl::Main::btnBrowseProjectFile), Qt::LeftButton);
  ASSERT_TRUE(W<QPushButton>(vpm::forms::kMain, vpm::ctl::Main::btnProcess)->isEnabled())
      << ::testing::PrintToString(messages.Texts());
  auto* textures = W<QCheckBox>(vpm::forms::kMain, vpm::ctl::Main::chkProcessTextures);
  if (textures->isChecked()) textures->click();
  NoProgramToOpenDocuments();
  QTest::mouseClick(W<QPushButton>(vpm::forms::kMain, vpm::ctl::Main::btnProcess), Qt::LeftButton);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"VPM Processing Complete!", "Error launching Notepad.exe"}));
  EXPECT_TRUE(ViewerText().contains("VPM Processing Complete!")) << ViewerText().toStdString();
  EXPECT_TRUE(ViewerText().contains("Adding")) << "the log's sections: " << ViewerText().toStdString();
}

// The project's small open-file dialog: the name typed or chosen, or a full path to a listed
// file written as Windows writes it or as the desktop does. Cancel returns whatever the name box
// holds, as the classic dialog does.
TEST_F(LaunchUi, TheSmallOpenDialogTakesWindowsAndNativePathsToItsFiles) {
  dir.Write("Dune/Sky.cub", "cube");
  dir.Write("Dune/Other.cub", "cube");
  dir.Write("Elsewhere/Sky.cub", "cube");
  struct Case {
    const char* name;
    std::string typed;
    const char* button;
    std::string result;
    std::vector<std::string> messages;
  } cases[] = {
      {"name, as typed", "sky.CUB", vpm::ctl::OpenFile::btnOpen, "sky.CUB", {}},
      {"Windows path", dir.Win("Dune\\Sky.cub"), vpm::ctl::OpenFile::btnOpen, "Sky.cub", {}},
      {"Windows path, other case and slashes", dir.Win("DUNE/sky.cub"), vpm::ctl::OpenFile::btnOpen, "Sky.cub", {}},
      {"native path", dir.Native("Dune/Other.cub"), vpm::ctl::OpenFile::btnOpen, "Other.cub", {}},
      {"a file of another folder",
       dir.Win("Elsewhere\\Sky.cub"),
       vpm::ctl::OpenFile::CancelButton,
       dir.Win("Elsewhere\\Sky.cub"),
       {"File not found!"}},
      {"a missing file",
       dir.Native("Dune/Missing.cub"),
       vpm::ctl::OpenFile::CancelButton,
       dir.Native("Dune/Missing.cub"),
       {"File not found!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.messages.clear();
    bool stillOpenAfterOpen = false;
    QTimer::singleShot(0, [&] {
      auto* box = W<QLineEdit>(vpm::forms::kOpenFile, vpm::ctl::OpenFile::txtFileName);
      box->setFocus();
      QTest::keyClicks(box, QString::fromStdString(c.typed));
      QTest::mouseClick(W<QPushButton>(vpm::forms::kOpenFile, vpm::ctl::OpenFile::btnOpen), Qt::LeftButton);
      stillOpenAfterOpen = host.Widget(vpm::forms::kOpenFile)->isVisible();
      if (stillOpenAfterOpen) QTest::mouseClick(W<QPushButton>(vpm::forms::kOpenFile, c.button), Qt::LeftButton);
    });
    EXPECT_EQ(vpm::OpenFileDialog(host, dir.Win("Dune"), "CUB"), c.result);
    EXPECT_EQ(stillOpenAfterOpen, std::string(c.button) == vpm::ctl::OpenFile::CancelButton);
    EXPECT_EQ(messages.Texts(), c.messages);
  }
}

// The system file dialog of Browse: a project path pasted as a Windows path opens as a native one does.
TEST_F(LaunchUi, TheFileDialogTakesATypedWindowsPath) {
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  for (const std::string& typed : {prj, *vpm::platform::ToNative(prj)}) {
    SCOPED_TRACE(typed);
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      edit->clear();
      QApplication::clipboard()->setText(QString::fromStdString(typed));  // pasted, as from vpm-demo's output
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      if (edit->completer() && edit->completer()->popup()) edit->completer()->popup()->hide();
      auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
      ASSERT_NE(buttons, nullptr);
      QPushButton* open = buttons->button(QDialogButtonBox::Open);
      for (int waited = 0; !open->isEnabled() && waited < 5000; waited += 20) QTest::qWait(20);  // the folder is read
      QTest::mouseClick(open, Qt::LeftButton);
      if (dialog->isVisible()) dialog->reject();  // refused: end the test's dialog
    });
    vpm::FileDialogRequest request{"Open Project", dir.Win(), "Project Files (*.prj)|*.prj", 1, false, ""};
    EXPECT_EQ(host.AskFile(request), prj);
  }
}

TEST_F(LaunchUi, TheLaunchButtonsShowABusyCursorUntilTheProgramsWindowOrTheErrorAppears) {
  // A Wine that starts the editor: its window appears later, taking the focus from ours.
  const std::string wine = dir.Write("bin/wine", "#!/bin/sh\nexit 0\n");
  chmod(wine.c_str(), 0755);
  setenv("PATH", dir.Native("bin").c_str(), 1);
  dir.Write("Velloran/Velloran.exe", "MZ");
  state.VelloranPath = dir.Win("Velloran");
  const auto busy = [] {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
  };
  bool busyWhileStarting = false;
  vpm::CurrentServices().start = [&](const std::vector<std::string>&, const std::string&) {
    busyWhileStarting = busy();
    return vpm::StartOutcome::Started;
  };
  QTest::mouseClick(W<QPushButton>(vpm::forms::kMain, vpm::ctl::Main::btnLaunchVelloran), Qt::LeftButton);
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
  EXPECT_TRUE(busyWhileStarting);
  EXPECT_TRUE(busy()) << "busy until the editor's window appears";
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // No MCM2 there: the launch error shows with the ordinary cursor, and the busy one is gone.
  state.MCM2Path = dir.Win("MCM2");
  vpm::ui::QtMessenger real;
  vpm::ScopedMessenger shown{&real};
  bool asked = false, busyDuringMessage = true;
  QTimer::singleShot(0, [&] {
    busyDuringMessage = busy();
    if (QWidget* box = QApplication::activeModalWidget()) {
      asked = true;
      box->close();
    }
  });
  QTest::mouseClick(W<QPushButton>(vpm::forms::kMain, vpm::ctl::Main::btnLaunchMCM2), Qt::LeftButton);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(busyDuringMessage);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
