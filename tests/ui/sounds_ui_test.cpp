// SPDX-License-Identifier: GPL-3.0-or-later
// The sound dialogs on the real windows: the Sound Options button, three static sounds added
// through the static sound editor, stepped through with Back and Forward, the second deleted;
// an object sound attached to a model and removed again. Modal dialogs are driven from inside
// their own event loops by zero-delay timers, as a user's clicks arrive there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

#include "QtHost.h"
#include "app/AppState.h"
#include "app/MainWindowReset.h"
#include "controls/Main.h"
#include "controls/ObjectSoundOptions.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "forms/frmObjectSoundOptions.h"
#include "forms/frmOpenFile.h"
#include "forms/frmSoundOptions.h"
#include "forms/frmStaticSoundOptions.h"
#include "forms/frmVelloranProjectManager.h"
#include "ini/IniAccess.h"
#include "project/SkyCubes.h"
#include "runtime/Messages.h"
#include "sounds/SoundResourceList.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;
namespace forms = vpm::forms;

namespace {

class SoundsUi : public ::testing::Test {
 protected:
  SoundsUi() : host(state) {
    host.Register(forms::kMain, [] { return new frmVelloranProjectManager(); });
    host.Register(forms::kOpenFile, [] { return new frmOpenFile(); });
    host.Register(forms::kSoundOptions, [] { return new frmSoundOptions(); });
    host.Register(forms::kStaticSoundOptions, [] { return new frmStaticSoundOptions(); });
    host.Register(forms::kObjectSoundOptions, [] { return new frmObjectSoundOptions(); });
    state.PI = 4.0 * std::atan(1.0);
    host.Load(forms::kMain);
    for (const char* f :
         {forms::kObjectSoundOptions, forms::kOpenFile, forms::kSoundOptions, forms::kStaticSoundOptions})
      host.Load(f);
    host.Show(forms::kMain);
    vpm::ResetMainWindow(state, host.Form(forms::kMain));
    vpm::LoadSoundResourceList(host.Form(forms::kStaticSoundOptions));
    vpm::LoadSoundResourceList(host.Form(forms::kObjectSoundOptions));
    vpm::GetInternalCUBfiles(host.Form(forms::kMain));
    host.Form(forms::kMain).SetEnabled(vpm::ctl::Main::btnBrowseProjectFile, true);
  }
  ~SoundsUi() override { host.Hide(forms::kMain); }

  template <typename T>
  T* W(const char* form, const char* name) {
    T* w = host.Widget(form)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << form << " " << name;
    return w;
  }
  void Click(const char* form, const char* button) { QTest::mouseClick(W<QPushButton>(form, button), Qt::LeftButton); }
  // Clicks a button that shows a modal dialog; `inside` runs while that dialog is shown.
  void ClickIntoModal(const char* form, const char* button, const char* dialog, std::function<void()> inside) {
    bool ran = false;
    QTimer::singleShot(0, [&, dialog] {
      EXPECT_TRUE(host.Widget(dialog)->isVisible()) << dialog;
      inside();
      ran = true;
    });
    Click(form, button);
    EXPECT_TRUE(ran) << dialog;
    EXPECT_FALSE(host.Widget(dialog)->isVisible()) << dialog;
  }
  void Type(QWidget* box, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
      e->setFocus();
      e->selectAll();
      QTest::keyClicks(e, text);
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
      c->setFocus();
      c->lineEdit()->selectAll();
      QTest::keyClicks(c->lineEdit(), text);
    }
  }
  QStringList Listing() {
    QStringList out;
    auto* list = W<QListWidget>(forms::kSoundOptions, vpm::ctl::SoundOptions::lstSoundINI);
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  std::string Sound(const std::string& section, const std::string& key) {
    return vpm::GetINIString(section, key, p.Win("_Sound.ini"));
  }
  // Fills the static sound editor as a user would: position, resource, distances.
  void FillStatic(const QString& x, const QString& resource, const QString& max) {
    const char* e = forms::kStaticSoundOptions;
    Type(W<QLineEdit>(e, vpm::ctl::StaticSoundOptions::mskPositionX), x);
    Type(W<QLineEdit>(e, vpm::ctl::StaticSoundOptions::mskPositionY), "-4.5");
    Type(W<QLineEdit>(e, vpm::ctl::StaticSoundOptions::mskPositionZ), "310");
    Type(W<QComboBox>(e, vpm::ctl::StaticSoundOptions::comboSoundResourceFile), resource);
    Type(W<QLineEdit>(e, vpm::ctl::StaticSoundOptions::mskSoundMaxDistance), max);
    Type(W<QLineEdit>(e, vpm::ctl::StaticSoundOptions::mskSoundMinDistance), "20");
  }

  TempDir dir;
  ProjectFixture p{dir};
  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ui::QtHost host;
};

TEST_F(SoundsUi, StaticSoundsAreAddedSteppedThroughAndDeletedAndAnObjectSoundComesAndGoes) {
  p.Scn("Model2", "Position", "120.4,-4.5,310.6");
  const std::string prj = p.Write();
  host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
  Click(forms::kMain, vpm::ctl::Main::btnBrowseProjectFile);
  ASSERT_TRUE(W<QPushButton>(forms::kMain, vpm::ctl::Main::btnSoundOptions)->isEnabled())
      << ::testing::PrintToString(messages.Texts());
  const char* opts = forms::kSoundOptions;
  const char* st = forms::kStaticSoundOptions;
  const char* ob = forms::kObjectSoundOptions;

  messages.Answer(vpm::MsgAnswer::Yes);  // create the Sound INI file
  ClickIntoModal(forms::kMain, vpm::ctl::Main::btnSoundOptions, opts, [&] {
    EXPECT_EQ(W<QLabel>(opts, vpm::ctl::SoundOptions::lblSoundINIFile)->text(), "Dune_Sound.ini  -  File Listing:");
    EXPECT_FALSE(W<QPushButton>(opts, vpm::ctl::SoundOptions::btnEditStaticSound)->isEnabled());

    // Three static sounds.
    const QString resources[3] = {"Wind01", "radio", "MyLoop"};
    for (int i = 0; i < 3; ++i) {
      ClickIntoModal(opts, vpm::ctl::SoundOptions::btnAddStaticSound, st, [&, i] {
        EXPECT_EQ(W<QGroupBox>(st, vpm::ctl::StaticSoundOptions::frameStaticSound)->title(),
                  QString("StaticSound%1").arg(i + 1));
        EXPECT_TRUE(W<QPushButton>(st, vpm::ctl::StaticSoundOptions::btnBack)->isHidden());
        EXPECT_TRUE(W<QPushButton>(st, vpm::ctl::StaticSoundOptions::btnDeleteStaticSound)->isHidden());
        EXPECT_EQ(W<QLineEdit>(st, vpm::ctl::StaticSoundOptions::mskPositionX)->text(), "0000.0");
        EXPECT_EQ(W<QComboBox>(st, vpm::ctl::StaticSoundOptions::comboSoundResourceFile)->count(),
                  vpm::kInternalSoundCount);
        auto* positions = W<QComboBox>(st, vpm::ctl::StaticSoundOptions::comboViewModelPositions);
        EXPECT_EQ(positions->count(), 3);
        EXPECT_EQ(positions->currentIndex(), -1);
        // No model is chosen, so no position is shown (not the one of the last opening).
        EXPECT_EQ(W<QLabel>(st, vpm::ctl::StaticSoundOptions::lblPositionValue)->text(), "");
        if (i == 0) {
          positions->setCurrentIndex(1);
          EXPECT_EQ(W<QLabel>(st, vpm::ctl::StaticSoundOptions::lblPositionValue)->text(), "120, -4, 311");
        }
        FillStatic(QString::number(100 * (i + 1)), resources[i], QString::number(200 + i));
        Click(st, vpm::ctl::StaticSoundOptions::btnSave);
      });
    }
    EXPECT_EQ(W<QLabel>(opts, vpm::ctl::SoundOptions::lblNumStaticSounds)->text(), "3");
    EXPECT_TRUE(W<QPushButton>(opts, vpm::ctl::SoundOptions::btnEditStaticSound)->isEnabled());
    EXPECT_TRUE(Listing().contains("Position=300.0,-4.5,310.0")) << Listing().join("|").toStdString();

    // Step through them and delete the second.
    ClickIntoModal(opts, vpm::ctl::SoundOptions::btnEditStaticSound, st, [&] {
      auto* back = W<QPushButton>(st, vpm::ctl::StaticSoundOptions::btnBack);
      auto* forward = W<QPushButton>(st, vpm::ctl::StaticSoundOptions::btnForward);
      auto* frame = W<QGroupBox>(st, vpm::ctl::StaticSoundOptions::frameStaticSound);
      auto* resource = W<QComboBox>(st, vpm::ctl::StaticSoundOptions::comboSoundResourceFile);
      EXPECT_FALSE(back->isHidden());
      EXPECT_EQ(frame->title(), "StaticSound1");
      EXPECT_EQ(resource->currentText(), "Wind01");
      EXPECT_EQ(W<QLineEdit>(st, vpm::ctl::StaticSoundOptions::mskPositionY)->text(),
                "-004.5");  // the sign takes the first place
      EXPECT_FALSE(back->isEnabled());
      EXPECT_TRUE(forward->isEnabled());
      QTest::mouseClick(forward, Qt::LeftButton);
      QTest::mouseClick(forward, Qt::LeftButton);
      EXPECT_EQ(frame->title(), "StaticSound3");
      EXPECT_EQ(resource->currentText(), "MyLoop");
      EXPECT_EQ(W<QLineEdit>(st, vpm::ctl::StaticSoundOptions::mskSoundMaxDistance)->text(), "0202.0");
      EXPECT_TRUE(back->isEnabled());
      EXPECT_FALSE(forward->isEnabled());
      QTest::mouseClick(back, Qt::LeftButton);
      EXPECT_EQ(frame->title(), "StaticSound2");
      EXPECT_EQ(resource->currentText(), "radio");
      EXPECT_TRUE(back->isEnabled());
      EXPECT_TRUE(forward->isEnabled());
      messages.Answer(vpm::MsgAnswer::OK);
      Click(st, vpm::ctl::StaticSoundOptions::btnDeleteStaticSound);
    });
    EXPECT_EQ(W<QLabel>(opts, vpm::ctl::SoundOptions::lblNumStaticSounds)->text(), "2");

    // A sound for model 2, then removed again.
    ClickIntoModal(opts, vpm::ctl::SoundOptions::btnAddEditObjectSound, ob, [&] {
      auto* models = W<QComboBox>(ob, vpm::ctl::ObjectSoundOptions::comboSelectModel);
      ASSERT_EQ(models->count(), 3);
      EXPECT_EQ(models->itemText(1), "Model2: Tree.slt");
      // No model is chosen until the user picks one.
      EXPECT_EQ(models->currentIndex(), -1);
      EXPECT_EQ(W<QGroupBox>(ob, vpm::ctl::ObjectSoundOptions::frameModelNumber)->title(), "Model Number");
      EXPECT_FALSE(W<QPushButton>(ob, vpm::ctl::ObjectSoundOptions::btnDeleteObjectSound)->isEnabled());
      models->setCurrentIndex(1);
      EXPECT_EQ(W<QGroupBox>(ob, vpm::ctl::ObjectSoundOptions::frameModelNumber)->title(), "Model2");
      Type(W<QComboBox>(ob, vpm::ctl::StaticSoundOptions::comboSoundResourceFile), "CrowdLoop");
      Type(W<QLineEdit>(ob, vpm::ctl::StaticSoundOptions::mskSoundMaxDistance), "150");
      Click(ob, vpm::ctl::StaticSoundOptions::btnSave);
    });
    EXPECT_TRUE(Listing().contains("[Model2]"));
    ClickIntoModal(opts, vpm::ctl::SoundOptions::btnAddEditObjectSound, ob, [&] {
      auto* models = W<QComboBox>(ob, vpm::ctl::ObjectSoundOptions::comboSelectModel);
      EXPECT_EQ(models->itemText(1), "* Model2: Tree.slt");
      models->setCurrentIndex(1);
      EXPECT_EQ(W<QComboBox>(ob, vpm::ctl::StaticSoundOptions::comboSoundResourceFile)->currentText(), "CrowdLoop");
      EXPECT_EQ(W<QLineEdit>(ob, vpm::ctl::StaticSoundOptions::mskSoundMaxDistance)->text(), "0150.0");
      EXPECT_TRUE(W<QPushButton>(ob, vpm::ctl::ObjectSoundOptions::btnDeleteObjectSound)->isEnabled());
      messages.Answer(vpm::MsgAnswer::OK);
      Click(ob, vpm::ctl::ObjectSoundOptions::btnDeleteObjectSound);
    });
    EXPECT_FALSE(Listing().contains("[Model2]"));
    Click(opts, vpm::ctl::SoundOptions::OKButton);
  });

  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{
                "You have not created a sound INI file for this project.  Do you want to create one now?",
                "Are you sure you want to delete this entry?", "Are you sure you want to delete this entry?"}));
  // The file holds sound 1 and, as sound 2, what was sound 3.
  EXPECT_EQ(Sound("Sounds", "NumStaticSounds"), "2");
  EXPECT_EQ(Sound("StaticSound1", "SoundResourceFile"), "Wind01");
  EXPECT_EQ(Sound("StaticSound1", "Position"), "100.0,-4.5,310.0");
  EXPECT_EQ(Sound("StaticSound2", "SoundResourceFile"), "MyLoop");
  EXPECT_EQ(Sound("StaticSound2", "Position"), "300.0,-4.5,310.0");
  EXPECT_EQ(Sound("StaticSound2", "SoundMaxDistance"), "202.0");
  const std::string text = p.Read("_Sound.ini");
  EXPECT_EQ(text.find("[StaticSound3]"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Model2]"), std::string::npos) << text;
  EXPECT_EQ(text.find("radio"), std::string::npos) << text;
}

TEST_F(SoundsUi, SteppingWithTheKeyboardHandsTheFocusBetweenBackAndForwardNeverToDelete) {
  p.StaticSound(1, "Wind01").StaticSound(2, "radio").StaticSound(3, "crowd1");
  const std::string prj = p.Write();
  host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
  Click(forms::kMain, vpm::ctl::Main::btnBrowseProjectFile);
  const char* opts = forms::kSoundOptions;
  const char* st = forms::kStaticSoundOptions;
  ClickIntoModal(forms::kMain, vpm::ctl::Main::btnSoundOptions, opts, [&] {
    ClickIntoModal(opts, vpm::ctl::SoundOptions::btnEditStaticSound, st, [&] {
      QWidget* editor = host.Widget(st);
      auto* back = W<QPushButton>(st, vpm::ctl::StaticSoundOptions::btnBack);
      auto* forward = W<QPushButton>(st, vpm::ctl::StaticSoundOptions::btnForward);
      auto* frame = W<QGroupBox>(st, vpm::ctl::StaticSoundOptions::frameStaticSound);
      forward->setFocus(Qt::TabFocusReason);
      // Space presses the button with the focus, as Enter would the default one.
      QTest::keyClick(editor->focusWidget(), Qt::Key_Space);
      QTest::keyClick(editor->focusWidget(), Qt::Key_Space);
      EXPECT_EQ(frame->title(), "StaticSound3");
      EXPECT_FALSE(forward->isEnabled());
      EXPECT_EQ(editor->focusWidget(), back);
      QTest::keyClick(editor->focusWidget(), Qt::Key_Space);
      QTest::keyClick(editor->focusWidget(), Qt::Key_Space);
      EXPECT_EQ(frame->title(), "StaticSound1");
      EXPECT_FALSE(back->isEnabled());
      EXPECT_EQ(editor->focusWidget(), forward);
      Click(st, vpm::ctl::StaticSoundOptions::CancelButton);
    });
    Click(opts, vpm::ctl::SoundOptions::OKButton);
  });
  EXPECT_EQ(Sound("Sounds", "NumStaticSounds"), "3") << "nothing was deleted";
}

TEST_F(SoundsUi, FlagAndNumberBoxesAreCheckedWhenTheFocusLeaves) {
  p.SoundText("");
  const std::string prj = p.Write();
  host.fileDialogOverride = [prj](const vpm::FileDialogRequest&) { return prj; };
  Click(forms::kMain, vpm::ctl::Main::btnBrowseProjectFile);
  const char* st = forms::kStaticSoundOptions;
  ClickIntoModal(forms::kMain, vpm::ctl::Main::btnSoundOptions, forms::kSoundOptions, [&] {
    ClickIntoModal(forms::kSoundOptions, vpm::ctl::SoundOptions::btnAddStaticSound, st, [&] {
      host.Widget(st)->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(host.Widget(st)));  // an ASSERT would leave the dialog open
      auto* looping = W<QComboBox>(st, vpm::ctl::StaticSoundOptions::comboSoundLooping);
      auto* force = W<QComboBox>(st, vpm::ctl::StaticSoundOptions::comboSoundForce2D);
      auto* max = W<QLineEdit>(st, vpm::ctl::StaticSoundOptions::mskSoundMaxDistance);
      Type(looping, "x");
      Type(force, "t");
      EXPECT_EQ(looping->currentText(), "T");  // left for the force box
      Type(max, "75");
      EXPECT_EQ(force->currentText(), "t");  // a lower-case t passes
      Type(W<QLineEdit>(st, vpm::ctl::StaticSoundOptions::mskSoundMinDistance), "1");
      EXPECT_EQ(max->text(), "0075.0");
      // Typed text is neither completed from the list nor added to it.
      auto* resource = W<QComboBox>(st, vpm::ctl::StaticSoundOptions::comboSoundResourceFile);
      Type(resource, "win");
      EXPECT_EQ(resource->currentText(), "win");
      EXPECT_EQ(resource->insertPolicy(), QComboBox::NoInsert);
      Click(st, vpm::ctl::StaticSoundOptions::CancelButton);
    });
    Click(forms::kSoundOptions, vpm::ctl::SoundOptions::OKButton);
  });
  EXPECT_EQ(p.Read("_Sound.ini"), "");
}

}  // namespace
