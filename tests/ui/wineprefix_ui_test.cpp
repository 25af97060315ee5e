// SPDX-License-Identifier: GPL-3.0-or-later
// The Wine prefix chooser on the real windows: asked at the first start when several prefixes
// hold the game, and from Advanced Settings, where the prefix in use is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "Program.h"
#include "QtHost.h"
#include "app/AppState.h"
#include "controls/AdvancedSettings.h"
#include "controls/Main.h"
#include "platform/WinPath.h"
#include "platform/WinePrefixes.h"
#include "runtime/Messages.h"
#include "shell/Startup.h"
#include "support/RegistryFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "ui/WhileModal.h"

using vpm::test::ScopedEnv;
using vpm::test::TempDir;
using vpm::test::WhileModal;
namespace forms = vpm::forms;
namespace fs = std::filesystem;

namespace {

// A 32-bit prefix whose registry names the game in C:\<game> and the editor in C:\Editor.
void MakePrefix(const std::string& native, const std::string& game) {
  fs::create_directories(native + "/drive_c/" + game);
  fs::create_directories(native + "/drive_c/Editor/UserModels");
  fs::create_directories(native + "/dosdevices");
  fs::create_symlink("../drive_c", native + "/dosdevices/c:");
  std::ofstream(native + "/system.reg") << "WINE REGISTRY Version 2\n\n"
                                        << "[Software\\\\Microsoft\\\\Microsoft Games\\\\Motocross Madness 2] 1\n"
                                        << "\"HardDriveRootPath\"=\"C:\\\\" << game << "\"\n\n"
                                        << "[Software\\\\Microsoft\\\\Microsoft Games\\\\Motocross Madness 2 "
                                           "TrackEditor\\\\1.0] 1\n"
                                        << "\"HardDriveRootPath\"=\"C:\\\\Editor\"\n";
}

template <typename T>
T* Child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

void ClickRow(QListWidget* list, int row) {
  QRect r = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

class WinePrefixUi : public ::testing::Test {
 protected:
  WinePrefixUi() : host(state) {
    fs::create_directories(home);
    vpm::test::WriteMachineRegistry({});
    vpm::test::WriteUserRegistry({});
    vpm::platform::StopUsingWinePrefix();
    services->pause = [](int) {};
    vpm::ui::RegisterForms(host);
    MakePrefix(home + "/Games/first", "MCM2");
    MakePrefix(home + "/.local/share/bottles/bottles/second", "Second");
    MakePrefix(dir.Native("other"), "Other");
  }
  ~WinePrefixUi() override {
    if (QWidget* main = host.Widget(forms::kMain)) main->hide();
    vpm::platform::StopUsingWinePrefix();
    vpm::test::WriteMachineRegistry({});
    vpm::test::WriteUserRegistry({});
  }

  TempDir dir;
  const std::string home = dir.Native("home");
  ScopedEnv homeEnv{"HOME", home.c_str()};
  ScopedEnv prefixEnv{"WINEPREFIX", nullptr};
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ScopedServices services;
  vpm::ui::QtHost host;
};

TEST_F(WinePrefixUi, TheFirstStartAsksWhichPrefixAndAdvancedSettingsChangesIt) {
  std::vector<QString> lines;
  ASSERT_TRUE(WhileModal([&] { vpm::Main(state, host); },
                         [&](QWidget* chooser) {
                           EXPECT_EQ(chooser->objectName(), "frmWinePrefixChooser");
                           auto* list = Child<QListWidget>(chooser, "lstWinePrefixes");
                           for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text());
                           ClickRow(list, 1);
                           QTest::mouseClick(Child<QPushButton>(chooser, "btnUseWinePrefix"), Qt::LeftButton);
                         }));
  ASSERT_FALSE(host.ShuttingDown()) << ::testing::PrintToString(messages.Texts());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], QString::fromStdString(home + "/Games/first\n    game: C:\\MCM2"));
  EXPECT_EQ(lines[1],
            QString::fromStdString(home + "/.local/share/bottles/bottles/second  (Bottles)\n    game: C:\\Second"));
  EXPECT_EQ(state.MCM2Path, "C:\\Second");
  EXPECT_EQ(vpm::platform::SavedWinePrefix(), home + "/.local/share/bottles/bottles/second");

  // Advanced Settings: the prefix in use, and another folder through the chooser's own button.
  QWidget* main = host.Widget(forms::kMain);
  auto* advancedButton = Child<QPushButton>(main, vpm::ctl::Main::btnAdvanced);
  QString before, after;
  host.folderDialogOverride = [this] { return QString::fromStdString(dir.Native("other")); };
  ASSERT_TRUE(WhileModal(
      [&] { QTest::mouseClick(advancedButton, Qt::LeftButton); },
      [&](QWidget* advanced) {
        auto* label = Child<QLabel>(advanced, vpm::ctl::AdvancedSettings::lblWinePrefix);
        before = label->text();
        auto* choose = Child<QPushButton>(advanced, vpm::ctl::AdvancedSettings::btnChooseWinePrefix);
        EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(choose, Qt::LeftButton); },
                               [&](QWidget* chooser) {
                                 QTest::mouseClick(Child<QPushButton>(chooser, "btnOtherWinePrefix"), Qt::LeftButton);
                               }));
        after = label->text();
        QTest::mouseClick(Child<QPushButton>(advanced, vpm::ctl::AdvancedSettings::OKButton), Qt::LeftButton);
      }));
  EXPECT_EQ(before, QString::fromStdString("Wine prefix: " + home + "/.local/share/bottles/bottles/second"));
  EXPECT_EQ(after, QString::fromStdString("Wine prefix: " + dir.Native("other")));
  EXPECT_EQ(state.MCM2Path, "C:\\Other");
  EXPECT_EQ(vpm::platform::SavedWinePrefix(), dir.Native("other"));
  EXPECT_TRUE(messages.messages.empty()) << ::testing::PrintToString(messages.Texts());
}

}  // namespace
