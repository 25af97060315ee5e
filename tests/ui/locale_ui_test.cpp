// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers never follow the user's locale. The same fixture project is opened in the real main
// window, its static sound saved unchanged in the real static sound editor and then processed
// with every Modify box ticked and nothing typed, once in the C locale and once in each of two
// comma-decimal locales, set up as a QApplication sets the locale from the environment (the C
// library's locale, and here Qt's default locale too). The windows show the same numbers and the
// SCN and Sound INI files come out byte for byte the same.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "QtHost.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "forms/frmSoundOptions.h"
#include "forms/frmStaticSoundOptions.h"
#include "forms/frmVelloranProjectManager.h"
#include "ini/IniAccess.h"
#include "processing/Completion.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "sounds/SoundResourceList.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;
namespace forms = vpm::forms;

namespace {

// What one run shows and writes.
struct RunResult {
  std::vector<std::string> shown;  // "control=text" of the windows' number boxes and labels
  std::string savedSoundIni;       // the Sound INI after Save in the static sound editor
  std::string scn, soundIni;       // both files after Process
};

// The locale of the process for one run, set as the program gets it, and the C locale again after.
class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) {
    active_ = std::setlocale(LC_ALL, name) != nullptr;
    QLocale::setDefault(QLocale(QString::fromLatin1(name).section('.', 0, 0)));
  }
  ~ProcessLocale() {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
  }
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

// One session on the real windows: the main window, the sound options and the static sound editor.
class Session {
 public:
  explicit Session(const TempDir& dir) : host_(state_) {
    host_.Register(forms::kMain, [] { return new frmVelloranProjectManager(); });
    host_.Register(forms::kSoundOptions, [] { return new frmSoundOptions(); });
    host_.Register(forms::kStaticSoundOptions, [] { return new frmStaticSoundOptions(); });
    state_.PI = 4.0 * std::atan(1.0);
    state_.DeleteTempFiles = true;
    state_.UserModelsPath = dir.Win("UserModels");
    for (const char* f : {forms::kMain, forms::kSoundOptions, forms::kStaticSoundOptions}) host_.Load(f);
    host_.Show(forms::kMain);
    vpm::ResetMainWindow(state_, host_.Form(forms::kMain));
    vpm::LoadSoundResourceList(host_.Form(forms::kStaticSoundOptions));
    vpm::GetInternalCUBfiles(host_.Form(forms::kMain));
    host_.Form(forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);
    services_->showChangeLog = [](const std::string&, const std::string&) {};
  }
  ~Session() { host_.Hide(forms::kMain); }

  template <typename T>
  T* W(const char* form, const char* name) {
    T* w = host_.Widget(form)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << form << " " << name;
    return w;
  }
  void Click(const char* form, const char* button) { QTest::mouseClick(W<QPushButton>(form, button), Qt::LeftButton); }
  // Clicks a button that shows a modal dialog; `inside` runs while that dialog is shown.
  void ClickIntoModal(const char* form, const char* button, const char* dialog, const std::function<void()>& inside) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      inside();
      ran = true;
    });
    Click(form, button);
    EXPECT_TRUE(ran) << dialog;
  }

  RunResult Use(const ProjectFixture& p, const std::string& prj) {
    RunResult run;
    host_.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
    Click(forms::kMain, vpm::ctl::Main::btnBrowseProjectFile);
    EXPECT_TRUE(W<QPushButton>(forms::kMain, vpm::ctl::Main::btnProcess)->isEnabled())
        << ::testing::PrintToString(messages_.Texts());
    for (const char* label :
         {vpm::ctl::Main::lblTotalFileSets, vpm::ctl::Main::lblNumberOfStaticModels, vpm::ctl::Main::lblSLTcount})
      run.shown.push_back(std::string(label) + "=" + W<QLabel>(forms::kMain, label)->text().toStdString());
    for (const char* box : {vpm::ctl::Main::mskHeading, vpm::ctl::Main::mskPitch, vpm::ctl::Main::mskColorRGB_Red,
                            vpm::ctl::Main::mskAmbientColor, vpm::ctl::Main::mskSunColorRGB_Blue})
      run.shown.push_back(std::string(box) + "=" + W<QLineEdit>(forms::kMain, box)->displayText().toStdString());

    // The static sound editor shows the sound and Save writes it back unchanged.
    const char* opts = forms::kSoundOptions;
    const char* st = forms::kStaticSoundOptions;
    ClickIntoModal(forms::kMain, vpm::ctl::Main::btnSoundOptions, opts, [&] {
      ClickIntoModal(opts, vpm::ctl::SoundOptions::btnEditStaticSound, st, [&] {
        for (const char* box :
             {vpm::ctl::StaticSoundOptions::mskPositionX, vpm::ctl::StaticSoundOptions::mskPositionY,
              vpm::ctl::StaticSoundOptions::mskPositionZ, vpm::ctl::StaticSoundOptions::mskSoundMaxDistance,
              vpm::ctl::StaticSoundOptions::mskSoundMinDistance})
          run.shown.push_back(std::string(box) + "=" + W<QLineEdit>(st, box)->displayText().toStdString());
        Click(st, vpm::ctl::StaticSoundOptions::btnSave);
      });
      Click(opts, vpm::ctl::SoundOptions::OKButton);
    });
    run.savedSoundIni = p.Read("_Sound.ini");

    auto* textures = W<QAbstractButton>(forms::kMain, vpm::ctl::Main::chkProcessTextures);
    if (textures->isChecked()) QTest::mouseClick(textures, Qt::LeftButton);  // no texture compiler here
    for (const char* box : {vpm::ctl::Main::chkModifySunLocation, vpm::ctl::Main::chkModifyFogColor,
                            vpm::ctl::Main::chkModifyAmbientColor, vpm::ctl::Main::chkModifySunColor})
      QTest::mouseClick(W<QAbstractButton>(forms::kMain, box), Qt::LeftButton);
    Click(forms::kMain, vpm::ctl::Main::btnProcess);
    EXPECT_EQ(messages_.Texts().empty() ? std::string() : messages_.Texts().back(), "VPM Processing Complete!")
        << ::testing::PrintToString(messages_.Texts());
    run.scn = p.Read(".scn");
    run.soundIni = p.Read("_Sound.ini");
    return run;
  }

 private:
  vpm::AppState state_;
  vpm::MessageRecorder messages_;
  vpm::ScopedMessenger scoped_{&messages_};
  vpm::ScopedServices services_;
  vpm::ui::QtHost host_;
};

// A project whose numbers have decimals everywhere the windows and the files show them.
std::string WriteProject(ProjectFixture& p) {
  p.Scn("Light2", "TargetPosition", "1800.707107,199.422650,800.707107")
      .Scn("Light1", "ColorRGB", "96.5,96,96")
      .Ini("ResourceFiles", "TotalFileSets", "4.0")
      .Sound("Sounds", "NumStaticSounds", "1")
      .Sound("StaticSound1", "SoundType", "Emitter")
      .Sound("StaticSound1", "Position", "179.0,20.5,-45.7")
      .Sound("StaticSound1", "SoundResourceFile", "Wind01")
      .Sound("StaticSound1", "SoundMaxDistance", "200.0")
      .Sound("StaticSound1", "SoundMinDistance", "20.25")
      .Sound("StaticSound1", "SoundLooping", "T")
      .Sound("StaticSound1", "SoundForce2D", "F");
  return p.Write();
}

RunResult RunIn(const char* locale) {
  const ProcessLocale active(locale);
  EXPECT_TRUE(active.active()) << "the locale " << locale << " is not installed";
  if (!active.active()) return {};
  TempDir dir;
  ProjectFixture p(dir);
  const std::string prj = WriteProject(p);
  Session session(dir);
  RunResult run = session.Use(p, prj);
  // The project's folder differs from run to run; the files may name it.
  for (std::string* text : {&run.savedSoundIni, &run.scn, &run.soundIni})
    *text = std::regex_replace(
        *text, std::regex(std::regex_replace(p.FolderWin(), std::regex(R"([\\.^$|()\[\]{}*+?])"), R"(\$&)")),
        "<folder>");
  return run;
}

TEST(LocaleUi, WindowsAndFilesShowTheSameNumbersInEveryLocale) {
  const RunResult c = RunIn("C");
  // The C run itself writes dot decimals where the project has numbers.
  std::smatch target;
  ASSERT_TRUE(std::regex_search(c.scn, target, std::regex(R"(TargetPosition=([^\r\n]*))")));
  EXPECT_TRUE(std::regex_match(target[1].str(), std::regex(R"(\d+\.\d{6},\d+\.\d{6},\d+\.\d{6})"))) << target[1];
  EXPECT_NE(c.savedSoundIni.find("Position=179.0,20.5,-45.7"), std::string::npos) << c.savedSoundIni;
  EXPECT_NE(c.savedSoundIni.find("SoundMinDistance=20.3"), std::string::npos) << c.savedSoundIni;
  for (const std::string& shown : c.shown)
    EXPECT_TRUE(std::regex_match(shown, std::regex(R"(\w+=-?[0-9_]+(\.[0-9_]+)?)"))) << shown;
  for (const char* shown :
       {"lblTotalFileSets=4", "mskHeading=45", "mskPitch=30", "mskAmbientColor=96_", "mskPositionX=0179.0",
        "mskPositionY=0020.5", "mskPositionZ=-045.7", "mskSoundMinDistance=0020.3"})
    EXPECT_NE(std::find(c.shown.begin(), c.shown.end(), shown), c.shown.end())
        << shown << " " << ::testing::PrintToString(c.shown);
  for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
    SCOPED_TRACE(locale);
    const RunResult other = RunIn(locale);
    EXPECT_EQ(other.shown, c.shown);
    EXPECT_EQ(other.savedSoundIni, c.savedSoundIni);
    EXPECT_EQ(other.scn, c.scn);
    EXPECT_EQ(other.soundIni, c.soundIni);
  }
}

}  // namespace
