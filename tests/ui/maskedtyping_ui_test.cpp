// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into the masked boxes of the real forms, key by key, as a user types: a box with a mask
// overwrites the place at the cursor, skips the literal point, blanks a place on Backspace and
// Delete, and fills a selection from its start; the heading and pitch boxes, which have no mask,
// type as plain text boxes. The program's text comes in through the form view, as the core puts
// it there, and the form's own handlers run on every change.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <map>

#include "QtHost.h"
#include "app/AppState.h"
#include "controls/Main.h"
#include "controls/ObjectSoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "forms/frmObjectSoundOptions.h"
#include "forms/frmStaticSoundOptions.h"
#include "forms/frmVelloranProjectManager.h"
#include "runtime/Messages.h"

namespace forms = vpm::forms;

namespace {

// Keys as a short text: characters are typed, {Home} {End} {Left} {Right} {Backspace} {Delete}
// press that key and {CtrlA} selects everything.
void PressKeys(QLineEdit* box, const QString& keys) {
  for (int i = 0; i < keys.size(); ++i) {
    if (keys[i] != '{') {
      QTest::keyClick(box, keys[i].toLatin1());
      continue;
    }
    const int end = keys.indexOf('}', i);
    const QString name = keys.mid(i + 1, end - i - 1);
    i = end;
    static const std::map<QString, Qt::Key> kKeys{{"Home", Qt::Key_Home},           {"End", Qt::Key_End},
                                                  {"Left", Qt::Key_Left},           {"Right", Qt::Key_Right},
                                                  {"Backspace", Qt::Key_Backspace}, {"Delete", Qt::Key_Delete}};
    if (name == "CtrlA") QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    else if (kKeys.count(name)) QTest::keyClick(box, kKeys.at(name));
    else ADD_FAILURE() << "unknown key " << name.toStdString();
  }
}

class MaskedTyping : public ::testing::Test {
 protected:
  MaskedTyping() : host(state) {
    host.Register(forms::kMain, [] { return new frmVelloranProjectManager(); });
    host.Register(forms::kStaticSoundOptions, [] { return new frmStaticSoundOptions(); });
    host.Register(forms::kObjectSoundOptions, [] { return new frmObjectSoundOptions(); });
    state.PI = 4.0 * std::atan(1.0);
    for (const char* f : {forms::kMain, forms::kStaticSoundOptions, forms::kObjectSoundOptions}) {
      host.Load(f);
      host.Widget(f)->show();
    }
  }
  ~MaskedTyping() override {
    for (const char* f : {forms::kMain, forms::kStaticSoundOptions, forms::kObjectSoundOptions}) host.Widget(f)->hide();
  }

  vpm::AppState state;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  vpm::ui::QtHost host;
};

TEST_F(MaskedTyping, KeysTypeIntoTheBoxesAsIntoAClassicMaskedEditBox) {
  struct Case {
    const char* form;
    const char* box;
    const char* start;  // the text the program put in
    const char* keys;
    const char* shown;  // what the box shows
    const char* text;   // what the program reads
  } cases[] = {
      // Positions and distances, mask "####.#" shown as "0000.0".
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0000.0", "{Home}0800.5", "0800.5",
       "0800.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0000.0", "{CtrlA}12345", "1234.5",
       "1234.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionY, "0179.0", "{CtrlA}7.5", "7___.5", "7.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionY, "0179.0", "{CtrlA}-4.5", "-4__.5",
       "-4.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionZ, "0000.0", "{Home}{Right}{Right}9",
       "0090.0", "0090.0"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionZ, "0000.0",
       "{Home}{Right}{Right}{Right}{Right}5", "0000.5", "0000.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0012.5", "{End}{Backspace}", "0012._",
       "0012"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0012.5", "{End}{Left}{Left}{Backspace}",
       "00_2.5", "002.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0012.5",
       "{Home}{Delete}{Right}{Delete}", "__12.5", "12.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0012.5", "{End}9", "0012.5", "0012.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0012.5", "{Home}a,", "0012.5",
       "0012.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0012.5", "{Home}{Right}-", "0012.5",
       "0012.5"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskSoundMaxDistance, "0200.0", "{Home}{Right}3",
       "0300.0", "0300.0"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskSoundMinDistance, "0020.0", "{CtrlA}{Delete}",
       "____._", ""},
      {forms::kObjectSoundOptions, vpm::ctl::ObjectSoundOptions::mskSoundMaxDistance, "0150.0", "{Home}1234", "1234.0",
       "1234.0"},
      {forms::kObjectSoundOptions, vpm::ctl::ObjectSoundOptions::mskSoundMinDistance, "0010.0",
       "{CtrlA}5{Right}{Right}", "5___._", "5"},
      // A negative number from a file keeps its sign in the first place; a number the mask cannot
      // hold is shown whole and edited as a plain number.
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionY, "-0045.7", "", "-045.7", "-045.7"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionY, "-0045.7", "{Home}{Right}9", "-945.7",
       "-945.7"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "12345.0", "", "12345.0", "12345.0"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "12345.0", "{End}{Backspace}{Backspace}",
       "12345", "12345"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "-1234.5", "{CtrlA}7", "7", "7"},
      // Colour and ambient boxes, mask "###"; the form clamps to 255 as the user types.
      {forms::kMain, vpm::ctl::Main::mskColorRGB_Red, "255", "{Home}12", "125", "125"},
      {forms::kMain, vpm::ctl::Main::mskColorRGB_Green, "190", "{CtrlA}7", "7__", "7"},
      {forms::kMain, vpm::ctl::Main::mskColorRGB_Blue, "200", "{CtrlA}300", "255", "255"},
      {forms::kMain, vpm::ctl::Main::mskSunColorRGB_Red, "255", "{End}{Backspace}", "25_", "25"},
      {forms::kMain, vpm::ctl::Main::mskSunColorRGB_Green, "240", "{Home}{Delete}", "_40", "40"},
      {forms::kMain, vpm::ctl::Main::mskSunColorRGB_Blue, "200", "{Home}1", "100", "100"},
      {forms::kMain, vpm::ctl::Main::mskAmbientColor, "96", "{End}{Left}{Left}1", "91_", "91"},
      {forms::kMain, vpm::ctl::Main::mskAmbientColor, "96", "{CtrlA}12a", "12_", "12"},
      // Heading and pitch have no mask: plain text boxes of five and four characters.
      {forms::kMain, vpm::ctl::Main::mskHeading, "0.0", "{CtrlA}45", "45", "45"},
      {forms::kMain, vpm::ctl::Main::mskHeading, "12.5", "{End}{Backspace}{Backspace}", "12", "12"},
      {forms::kMain, vpm::ctl::Main::mskHeading, "7", "{End}.5", "7.5", "7.5"},
      {forms::kMain, vpm::ctl::Main::mskPitch, "89.9", "{CtrlA}30", "30", "30"},
      {forms::kMain, vpm::ctl::Main::mskPitch, "30", "{End}.5x", "30.5", "30.5"},
      // A comma is the decimal point in every number box, as a comma-decimal keyboard types it.
      {forms::kMain, vpm::ctl::Main::mskHeading, "0.0", "{CtrlA}33,5", "33.5", "33.5"},
      {forms::kMain, vpm::ctl::Main::mskPitch, "30", "{CtrlA}1,2,3", "1.23", "1.23"},
      {forms::kStaticSoundOptions, vpm::ctl::StaticSoundOptions::mskPositionX, "0000.0", "{CtrlA}12,5", "12__.5",
       "12.5"},
      {forms::kObjectSoundOptions, vpm::ctl::ObjectSoundOptions::mskSoundMinDistance, "0010.0", "{CtrlA}7,25", "7___.2",
       "7.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.start + "\" " + c.keys);
    vpm::FormView& form = host.Form(c.form);
    form.SetEnabled(c.box, true);
    form.SetText(c.box, c.start);
    auto* box = host.Widget(c.form)->findChild<QLineEdit*>(c.box);
    ASSERT_NE(box, nullptr);
    PressKeys(box, c.keys);
    EXPECT_EQ(box->displayText(), c.shown);
    EXPECT_EQ(form.Text(c.box), c.text);
  }
}

}  // namespace
