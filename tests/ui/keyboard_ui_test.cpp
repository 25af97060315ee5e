// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a keyboard user meets it, on the real windows started the way the program
// starts: the focus at start, the Tab order of the main window, the colour steppers by mouse and
// keys at both ends of their range, Escape in every dialog, and windows that stay where the user
// moved them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Program.h"
#include "QtHost.h"
#include "app/AppState.h"
#include "app/Pause.h"
#include "controls/AdvancedSettings.h"
#include "controls/Main.h"
#include "controls/OptionalFiles.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "platform/Registry.h"
#include "processing/Completion.h"
#include "runtime/Messages.h"
#include "shell/Startup.h"
#include "support/ProjectFixture.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"
#include "ui/WhileModal.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;
using vpm::test::WhileModal;
namespace forms = vpm::forms;

namespace {

// The whole program on the real windows, after its start-up (Main) with an installation
// registered in our own registry files.
class RealProgram : public ::testing::Test {
 protected:
  RealProgram() : host(state) {
    dir.Write("Game/MCM2.exe", "");
    std::filesystem::create_directories(dir.Native("Editor/UserModels"));
    vpm::test::RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
    services->showChangeLog = [](const std::string&, const std::string&) {};
    services->pause = [](int) {};
    vpm::ui::RegisterForms(host);
  }
  ~RealProgram() override {
    if (QWidget* main = host.Widget(forms::kMain)) main->hide();
    vpm::test::WriteMachineRegistry({});
    vpm::test::WriteUserRegistry({});
  }

  // Starts the program with these values in the user's registry file.
  void Start(const std::vector<vpm::test::RegValue>& user = {}) {
    vpm::test::WriteUserRegistry(user);
    vpm::Main(state, host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
  }
  QWidget* Main() { return host.Widget(forms::kMain); }
  template <typename T = QWidget>
  T* W(const char* form, const char* name) {
    T* w = host.Widget(form)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << form << " " << name;
    return w;
  }
  template <typename T = QWidget>
  T* M(const char* name) {
    return W<T>(forms::kMain, name);
  }
  bool Open(const std::string& prj) {
    host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
    QTest::mouseClick(M<QPushButton>(vpm::ctl::Main::btnBrowseProjectFile), Qt::LeftButton);
    return M<QPushButton>(vpm::ctl::Main::btnProcess)->isEnabled();
  }
  // Ticks a check box of the main window by the mouse when it is not ticked yet.
  void Tick(const char* box) {
    auto* b = M<QCheckBox>(box);
    if (!b->isChecked()) QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    ASSERT_TRUE(b->isChecked()) << box;
  }
  // The names of the controls the focus visits, pressing Tab from the current focus until it
  // comes back (at most `limit` presses).
  std::vector<std::string> TabRound(int limit = 80) {
    std::vector<std::string> seen;
    QWidget* start = QApplication::focusWidget();
    if (!start) return seen;
    seen.push_back(start->objectName().toStdString());
    for (int i = 0; i < limit; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      if (!now || now == start) break;
      seen.push_back(now->objectName().toStdString());
    }
    return seen;
  }
  static std::string UserRegistryText() {
    std::ifstream in(vpm::platform::UserRegistryFile(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  TempDir dir;
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ScopedServices services;
  vpm::ui::QtHost host;
};

// ---- Focus and Tab order ----

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

TEST_F(RealProgram, StartsWithTheFocusOnBrowseAndTabsThroughWhatIsEnabled) {
  Start();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), vpm::ctl::Main::btnBrowseProjectFile);
  EXPECT_EQ(M(vpm::ctl::Main::txtCubeFile)->focusPolicy(), Qt::NoFocus)
      << "the sliver at the right edge takes no focus";
  // Without a project: the form's order over the controls that are enabled, never the debug
  // lists below the window's edge.
  EXPECT_EQ(TabRound(), (std::vector<std::string>{vpm::ctl::Main::btnBrowseProjectFile,
                                                  vpm::ctl::Main::btnOptionalFiles, vpm::ctl::Main::btnAdvanced,
                                                  vpm::ctl::Main::btnLaunchVelloran, vpm::ctl::Main::btnLaunchMCM2,
                                                  vpm::ctl::Main::btnExit, vpm::ctl::Main::btnViewHelp}));
}

TEST_F(RealProgram, TabFollowsTheFormsOrderThroughEveryEditorOfAnOpenProject) {
  Start();
  ProjectFixture p(dir);  // not a Quarry track: High Definition Track stays disabled and is passed over
  ASSERT_TRUE(Open(p.Write())) << ::testing::PrintToString(messages.Texts());
  for (const char* box :
       {vpm::ctl::Main::chkModifyFogColor, vpm::ctl::Main::chkModifySunColor, vpm::ctl::Main::chkModifyAmbientColor,
        vpm::ctl::Main::chkModifySunLocation, vpm::ctl::Main::chkAddCubeFile})
    Tick(box);
  M(vpm::ctl::Main::btnBrowseProjectFile)->setFocus();
  const std::vector<std::string> round = TabRound();
  EXPECT_EQ(round, (std::vector<std::string>{vpm::ctl::Main::btnBrowseProjectFile,
                                             vpm::ctl::Main::txtProjectFilePath,
                                             vpm::ctl::Main::chkModifyFogColor,
                                             vpm::ctl::Main::mskColorRGB_Red,
                                             vpm::ctl::Main::vscrlColorRGB_Red,
                                             vpm::ctl::Main::sldColorRGB_Red,
                                             vpm::ctl::Main::mskColorRGB_Green,
                                             vpm::ctl::Main::vscrlColorRGB_Green,
                                             vpm::ctl::Main::sldColorRGB_Green,
                                             vpm::ctl::Main::mskColorRGB_Blue,
                                             vpm::ctl::Main::vscrlColorRGB_Blue,
                                             vpm::ctl::Main::sldColorRGB_Blue,
                                             vpm::ctl::Main::chkModifySunColor,
                                             vpm::ctl::Main::mskSunColorRGB_Red,
                                             vpm::ctl::Main::vscrlSunColorRGB_Red,
                                             vpm::ctl::Main::sldSunColorRGB_Red,
                                             vpm::ctl::Main::mskSunColorRGB_Green,
                                             vpm::ctl::Main::vscrlSunColorRGB_Green,
                                             vpm::ctl::Main::sldSunColorRGB_Green,
                                             vpm::ctl::Main::mskSunColorRGB_Blue,
                                             vpm::ctl::Main::vscrlSunColorRGB_Blue,
                                             vpm::ctl::Main::sldSunColorRGB_Blue,
                                             vpm::ctl::Main::chkModifyAmbientColor,
                                             vpm::ctl::Main::mskAmbientColor,
                                             vpm::ctl::Main::vscrlAmbientColor,
                                             vpm::ctl::Main::chkModifySunLocation,
                                             vpm::ctl::Main::mskHeading,
                                             vpm::ctl::Main::mskPitch,
                                             vpm::ctl::Main::chkAddCubeFile,
                                             vpm::ctl::Main::comboCubeFile,
                                             vpm::ctl::Main::btnBrowseCubeFile,
                                             vpm::ctl::Main::chkEnableCrowdSounds,

                                             vpm::ctl::Main::chkAdd30secMan,
                                             vpm::ctl::Main::chkAddStartGate,
                                             vpm::ctl::Main::btnSoundOptions,
                                             vpm::ctl::Main::chkPRJfileReadOnly,
                                             vpm::ctl::Main::chkINIfileReadOnly,
                                             vpm::ctl::Main::chkSCNfileReadOnly,
                                             vpm::ctl::Main::chkTDFfileReadOnly,
                                             vpm::ctl::Main::chkTRNfileReadOnly,
                                             vpm::ctl::Main::btnBackUpProject,
                                             vpm::ctl::Main::btnRestoreBackUp,
                                             vpm::ctl::Main::chkProcessTextures,
                                             vpm::ctl::Main::chkUpdatePRJfile,
                                             vpm::ctl::Main::chkViewChanges,
                                             vpm::ctl::Main::btnViewPRJdata,
                                             vpm::ctl::Main::btnOptionalFiles,
                                             vpm::ctl::Main::btnAdvanced,
                                             vpm::ctl::Main::btnLaunchVelloran,
                                             vpm::ctl::Main::btnLaunchMCM2,
                                             vpm::ctl::Main::btnProcess,
                                             vpm::ctl::Main::btnExit,
                                             vpm::ctl::Main::btnViewHelp}))
      << Joined(round);
}

TEST_F(RealProgram, DebugListsShownBelowTheControlsAreTheLastTabStops) {
  Start({{"Software\\Velloran Project Manager", "AllowDebugLists", "1"},
         {"Software\\Velloran Project Manager\\Settings", "ShowDebugLists", "1"}});
  const std::vector<std::string> round = TabRound();
  ASSERT_GE(round.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(round.end() - 3, round.end()),
            (std::vector<std::string>{vpm::ctl::Main::lstSCNdata1, vpm::ctl::Main::lstSCNdata2,
                                      vpm::ctl::Main::lstSCNdata3}));
}

// ---- Steppers ----

enum class Gesture { TopArrow, BottomArrow, UpKey, DownKey };

struct StepCase {
  int start;
  Gesture gesture;
  int expected;
};

QPoint ArrowCentre(QScrollBar& bar, QStyle::SubControl part) {
  QStyleOptionSlider opt;
  opt.initFrom(&bar);
  opt.orientation = bar.orientation();
  opt.minimum = bar.minimum();
  opt.maximum = bar.maximum();
  opt.sliderPosition = bar.sliderPosition();
  opt.sliderValue = bar.value();
  opt.singleStep = bar.singleStep();
  opt.pageStep = bar.pageStep();
  opt.upsideDown = bar.invertedAppearance();
  opt.subControls = QStyle::SC_All;
  const QRect r = bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
  EXPECT_FALSE(r.isEmpty()) << bar.objectName().toStdString();
  // The point must hit that arrow and no other part.
  EXPECT_EQ(bar.style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, r.center(), &bar), part);
  return r.center();
}

TEST_F(RealProgram, EveryStepperMovesOneStepTowardsItsArrowAtBothEndsAndBetween) {
  Start();
  ProjectFixture p(dir);
  ASSERT_TRUE(Open(p.Write())) << ::testing::PrintToString(messages.Texts());
  for (const char* box :
       {vpm::ctl::Main::chkModifyFogColor, vpm::ctl::Main::chkModifySunColor, vpm::ctl::Main::chkModifyAmbientColor})
    Tick(box);

  const StepCase cases[] = {
      {0, Gesture::TopArrow, 1},     {0, Gesture::BottomArrow, 0},  {255, Gesture::BottomArrow, 254},
      {255, Gesture::TopArrow, 255}, {128, Gesture::TopArrow, 129}, {128, Gesture::BottomArrow, 127},
      {0, Gesture::UpKey, 1},        {0, Gesture::DownKey, 0},      {255, Gesture::DownKey, 254},
      {255, Gesture::UpKey, 255},    {1, Gesture::DownKey, 0},      {254, Gesture::UpKey, 255},
  };
  struct Channel {
    const char* bar;
    const char* box;
    const char* slider;  // nullptr: ambient light has none
  };
  const Channel channels[] = {
      {vpm::ctl::Main::vscrlColorRGB_Red, vpm::ctl::Main::mskColorRGB_Red, vpm::ctl::Main::sldColorRGB_Red},
      {vpm::ctl::Main::vscrlColorRGB_Green, vpm::ctl::Main::mskColorRGB_Green, vpm::ctl::Main::sldColorRGB_Green},
      {vpm::ctl::Main::vscrlColorRGB_Blue, vpm::ctl::Main::mskColorRGB_Blue, vpm::ctl::Main::sldColorRGB_Blue},
      {vpm::ctl::Main::vscrlSunColorRGB_Red, vpm::ctl::Main::mskSunColorRGB_Red, vpm::ctl::Main::sldSunColorRGB_Red},
      {vpm::ctl::Main::vscrlSunColorRGB_Green, vpm::ctl::Main::mskSunColorRGB_Green,
       vpm::ctl::Main::sldSunColorRGB_Green},
      {vpm::ctl::Main::vscrlSunColorRGB_Blue, vpm::ctl::Main::mskSunColorRGB_Blue, vpm::ctl::Main::sldSunColorRGB_Blue},
      {vpm::ctl::Main::vscrlAmbientColor, vpm::ctl::Main::mskAmbientColor, nullptr},
  };
  for (const Channel& ch : channels) {
    auto* bar = M<QScrollBar>(ch.bar);
    ASSERT_TRUE(bar->isEnabled()) << ch.bar;
    for (const StepCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << ch.bar << " from " << c.start << " gesture " << int(c.gesture));
      // The user drags the thumb to the start value.
      bar->setValue(c.start);
      ASSERT_EQ(M<QLineEdit>(ch.box)->text(), QString::number(c.start));
      switch (c.gesture) {
        case Gesture::TopArrow:
          QTest::mouseClick(bar, Qt::LeftButton, {}, ArrowCentre(*bar, QStyle::SC_ScrollBarSubLine));
          break;
        case Gesture::BottomArrow:
          QTest::mouseClick(bar, Qt::LeftButton, {}, ArrowCentre(*bar, QStyle::SC_ScrollBarAddLine));
          break;
        case Gesture::UpKey:
          bar->setFocus();
          QTest::keyClick(bar, Qt::Key_Up);
          break;
        case Gesture::DownKey:
          bar->setFocus();
          QTest::keyClick(bar, Qt::Key_Down);
          break;
      }
      EXPECT_EQ(bar->value(), c.expected);
      EXPECT_EQ(M<QLineEdit>(ch.box)->text(), QString::number(c.expected));
      if (ch.slider) {
        EXPECT_EQ(M<QSlider>(ch.slider)->value(), c.expected);
      }
    }
  }
}

// ---- Escape in the dialogs ----

// How a dialog is brought up from the main window, and how it is closed for comparison.
struct DialogCase {
  const char* form;
  const char* event;  // "SUPERCROSS" or "NATIONAL" for the project opened first
  // Shows the dialog (returns when it is hidden); `inside` runs while it is up.
  std::function<void(RealProgram*, const std::function<void(QWidget*)>& inside)> open;
  // What the user changes in the dialog before closing it.
  std::function<void(QWidget*)> change;
  // The reference way to close: the close box, or the Cancel button.
  bool cancelButton = false;
};

class EscapeTest : public RealProgram {
 public:
  void ClickMain(const char* button, const std::function<void(QWidget*)>& inside) {
    EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(M<QPushButton>(button), Qt::LeftButton); }, inside)) << button;
  }
  void ClickIn(QWidget* form, const char* button, const std::function<void(QWidget*)>& inside) {
    auto* b = form->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(b, Qt::LeftButton); }, inside)) << button;
  }
};

// The close box: the window system's close request to the window.
void CloseBox(QWidget* w) {
  QCloseEvent close;
  QCoreApplication::sendEvent(w->windowHandle(), &close);
}

void Escape(QWidget* dialog) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != dialog) target = dialog;
  QTest::keyClick(target, Qt::Key_Escape);
}

void UntickFirst(QWidget* dialog, const char* name) {
  auto* box = dialog->findChild<QCheckBox*>(name);
  ASSERT_NE(box, nullptr) << name;
  if (box->isChecked()) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A coordinate map is reached through Sound Options, Add Static Sound and its map button.
void OpenMap(RealProgram* t, const std::function<void(QWidget*)>& inside) {
  auto* e = static_cast<EscapeTest*>(t);
  e->ClickMain(vpm::ctl::Main::btnSoundOptions, [&](QWidget* options) {
    e->ClickIn(options, vpm::ctl::SoundOptions::btnAddStaticSound, [&](QWidget* editor) {
      e->ClickIn(editor, vpm::ctl::StaticSoundOptions::btnViewCoordinateMap, inside);
      editor->findChild<QPushButton*>(vpm::ctl::StaticSoundOptions::CancelButton)->click();
    });
    options->findChild<QPushButton*>(vpm::ctl::SoundOptions::OKButton)->click();
  });
}

TEST_F(EscapeTest, EscapeClosesEveryDialogAsItsCloseBoxOrCancelDoes) {
  const DialogCase cases[] = {
      {forms::kAdvancedSettings, "NATIONAL",
       [](RealProgram* t, auto& inside) {
         static_cast<EscapeTest*>(t)->ClickMain(vpm::ctl::Main::btnAdvanced, inside);
       },
       [](QWidget* d) { UntickFirst(d, vpm::ctl::AdvancedSettings::chkDeleteTempFiles); }},
      {forms::kOptionalFiles, "NATIONAL",
       [](RealProgram* t, auto& inside) {
         static_cast<EscapeTest*>(t)->ClickMain(vpm::ctl::Main::btnOptionalFiles, inside);
       },
       [](QWidget* d) { d->findChild<QComboBox*>(vpm::ctl::OptionalFiles::comboDotTGA)->setEditText("No"); }},
      {forms::kReadPRJ, "NATIONAL",
       [](RealProgram* t, auto& inside) {
         static_cast<EscapeTest*>(t)->ClickMain(vpm::ctl::Main::btnViewPRJdata, inside);
       },
       nullptr},
      {forms::kSoundOptions, "NATIONAL",
       [](RealProgram* t, auto& inside) {
         static_cast<EscapeTest*>(t)->ClickMain(vpm::ctl::Main::btnSoundOptions, inside);
       },
       nullptr},
      {forms::kStaticSoundOptions, "NATIONAL",
       [](RealProgram* t, auto& inside) {
         auto* e = static_cast<EscapeTest*>(t);
         e->ClickMain(vpm::ctl::Main::btnSoundOptions, [&](QWidget* options) {
           e->ClickIn(options, vpm::ctl::SoundOptions::btnAddStaticSound, inside);
           options->findChild<QPushButton*>(vpm::ctl::SoundOptions::OKButton)->click();
         });
       },
       nullptr, true},
      {forms::kView3X3CoordinateMap, "SUPERCROSS", OpenMap, nullptr},
      {forms::kView5X5CoordinateMap, "NATIONAL", OpenMap, nullptr},
      {forms::kBackUpProject, "NATIONAL",
       [](RealProgram* t, auto& inside) {
         static_cast<EscapeTest*>(t)->ClickMain(vpm::ctl::Main::btnBackUpProject, inside);
       },
       nullptr, true},
  };
  Start();
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.form);
    ProjectFixture p(dir, std::string(c.event) == "SUPERCROSS" ? "Arena" : "Dune");
    p.Event(c.event).Scn("Environment", "TerrainWidth", "3").Scn("Environment", "TerrainWidthScale", "3");
    ASSERT_TRUE(Open(p.Write())) << ::testing::PrintToString(messages.Texts());
    const std::string registryBefore = UserRegistryText();

    // What the program keeps after a closing: the user's registry file, the messages shown, and
    // whether the dialog is still up.
    auto closeWith = [&](const std::function<void(QWidget*)>& close) {
      if (registryBefore.empty()) {
        std::filesystem::remove(vpm::platform::UserRegistryFile());
      } else {
        std::ofstream out(vpm::platform::UserRegistryFile(), std::ios::binary | std::ios::trunc);
        out << registryBefore;
      }
      vpm::platform::RegReload();
      bool shown = false;
      bool hiddenInside = false;
      std::vector<std::string> closingMessages;
      c.open(this, [&](QWidget* dialog) {
        EXPECT_EQ(dialog, host.Widget(c.form));
        shown = dialog->isVisible();
        messages.messages.clear();
        if (c.change) c.change(dialog);
        close(dialog);
        hiddenInside = !dialog->isVisible();
        closingMessages = messages.Texts();
        if (!hiddenInside) host.Hide(c.form);  // lets the test go on after a failure
      });
      EXPECT_TRUE(shown);
      EXPECT_TRUE(hiddenInside);
      EXPECT_FALSE(host.Widget(c.form)->isVisible());
      return std::make_pair(UserRegistryText(), closingMessages);
    };
    const auto reference = closeWith([&](QWidget* d) {
      if (c.cancelButton) {
        QTest::mouseClick(d->findChild<QPushButton*>(vpm::ctl::StaticSoundOptions::CancelButton), Qt::LeftButton);
      } else {
        CloseBox(d);
      }
    });
    const auto escaped = closeWith(Escape);
    EXPECT_EQ(escaped.first, reference.first);
    EXPECT_EQ(escaped.second, reference.second);
  }
}

// ---- Windows stay where the user puts them ----

TEST_F(RealProgram, AMovedMainWindowStaysPutAcrossProcess) {
  Start({{"Software\\Velloran Project Manager\\Settings", "RunFileChecker", "0"}});
  ProjectFixture p(dir);
  ASSERT_TRUE(Open(p.Write())) << ::testing::PrintToString(messages.Texts());
  if (M<QCheckBox>(vpm::ctl::Main::chkProcessTextures)->isChecked())
    QTest::mouseClick(M(vpm::ctl::Main::chkProcessTextures), Qt::LeftButton, {}, QPoint(6, 8));
  Main()->move(23, 31);
  const QPoint moved = Main()->pos();
  messages.messages.clear();
  QTest::mouseClick(M<QPushButton>(vpm::ctl::Main::btnProcess), Qt::LeftButton);
  ASSERT_EQ(messages.Texts(), std::vector<std::string>{"VPM Processing Complete!"}) << p.Read("_Changes.txt");
  EXPECT_EQ(Main()->pos(), moved);
}

TEST_F(EscapeTest, ADialogIsCentredOnceAndThenKeepsTheUsersPosition) {
  Start();
  QPoint first;
  QPoint expectedCentre;
  ClickMain(vpm::ctl::Main::btnAdvanced, [&](QWidget* d) {
    first = d->pos();
    const QRect screen = d->screen()->geometry();
    expectedCentre =
        QPoint((screen.width() - d->frameGeometry().width()) / 2, (screen.height() - d->frameGeometry().height()) / 2);
    d->move(first + QPoint(40, 25));
    d->hide();
  });
  // Centred when first shown (the window frame is not known before the first showing).
  EXPECT_LE((first - expectedCentre).manhattanLength(), 12) << "centred when first shown";
  QPoint second;
  ClickMain(vpm::ctl::Main::btnAdvanced, [&](QWidget* d) {
    second = d->pos();
    d->hide();
  });
  EXPECT_EQ(second, first + QPoint(40, 25));
}

}  // namespace
