// SPDX-License-Identifier: GPL-3.0-or-later
// The main window holds every control of the project manager: name, kind, caption, tool tip,
// container and design-time state.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <set>
#include <vector>

#include "app/Host.h"
#include "controls/Main.h"
#include "forms/frmVelloranProjectManager.h"
#include "ui_frmVelloranProjectManager.h"

namespace {

enum class Kind { Button, Check, Text, Label, Frame, List, Combo, Masked, Slider, VScroll };

struct Control {
  const char* name;
  Kind kind;
  const char* caption;  // caption, frame title or text at design
  const char* parent;   // containing frame, or the form
  const char* tip = "";
  bool hidden = false;
  bool disabled = false;
};

constexpr const char* kForm = vpm::forms::kMain;
constexpr const char* kSCN = vpm::ctl::Main::frameSCNFileOptions;
constexpr const char* kPFO = vpm::ctl::Main::frameProjectFileOptions;
constexpr const char* kInfo = vpm::ctl::Main::frameSourceProjectInfo;

// Every control in the form's own order (CommonDialog1 has no widget: the file dialog is
// created when it is used).
const Control kControls[] = {
    {vpm::ctl::Main::btnTestEditPRJ, Kind::Button, "Test", kForm, "", true, true},
    {vpm::ctl::Main::chkUpdatePRJfile, Kind::Check, "Update PRJ File", kForm},
    {vpm::ctl::Main::btnViewPRJdata, Kind::Button, "View/Check PRJ Data", kForm},
    {vpm::ctl::Main::txtCubeFile, Kind::Text, "", kForm, "File Name of Custom Sky Cube"},
    {vpm::ctl::Main::btnViewHelp, Kind::Button, "View &Help", kForm},
    {vpm::ctl::Main::Frame1, Kind::Frame, "", kForm},
    {vpm::ctl::Main::lblCredits, Kind::Label, nullptr, vpm::ctl::Main::Frame1},
    {vpm::ctl::Main::lblVersion, Kind::Label, "Version 1.1", vpm::ctl::Main::Frame1},
    {vpm::ctl::Main::frameAdvancedSettings, Kind::Frame, "Settings", kForm},
    {vpm::ctl::Main::btnOptionalFiles, Kind::Button, "Optional Files", vpm::ctl::Main::frameAdvancedSettings},
    {vpm::ctl::Main::btnAdvanced, Kind::Button, "Advanced...", vpm::ctl::Main::frameAdvancedSettings},
    {vpm::ctl::Main::Command2, Kind::Button, vpm::ctl::Main::Command2, kForm, "", true},
    {vpm::ctl::Main::Command1, Kind::Button, vpm::ctl::Main::Command1, kForm, "", true},
    {vpm::ctl::Main::frameProjectFileOptions, Kind::Frame, "Project File Options", kForm},
    {vpm::ctl::Main::chkPRJfileReadOnly, Kind::Check, "PRJ: Read Only", kPFO},
    {vpm::ctl::Main::btnRestoreBackUp, Kind::Button, "Restore/View BackUp Folders...", kPFO},
    {vpm::ctl::Main::btnBackUpProject, Kind::Button, "BackUp Project Folder...", kPFO},
    {vpm::ctl::Main::chkTDFfileReadOnly, Kind::Check, "TDF: Read Only", kPFO},
    {vpm::ctl::Main::chkTRNfileReadOnly, Kind::Check, "TRN: Read Only", kPFO},
    {vpm::ctl::Main::chkINIfileReadOnly, Kind::Check, "INI: Read Only", kPFO},
    {vpm::ctl::Main::chkSCNfileReadOnly, Kind::Check, "SCN: Read Only", kPFO},
    {vpm::ctl::Main::lblBackUpTotal, Kind::Label, "", kPFO},
    {vpm::ctl::Main::lblNumberOfBackUps, Kind::Label, "Number of BackUps:", kPFO},
    {vpm::ctl::Main::lblFileAttributes, Kind::Label, "File Attributes: (View/Modify)", kPFO},
    {vpm::ctl::Main::chkProcessTextures, Kind::Check, "Process Texures", kForm},
    {vpm::ctl::Main::frameSCNFileOptions, Kind::Frame, "SCN File Options", kForm},
    {vpm::ctl::Main::chkAdd30secMan, Kind::Check, "Add 30sec Man Animation", kSCN},
    {vpm::ctl::Main::chkAddStartGate, Kind::Check, "Add Start Gate Animation", kSCN},
    {vpm::ctl::Main::chkHiDefTrack, Kind::Check, "High Definition Track", kSCN},
    {vpm::ctl::Main::chkModifySunLocation, Kind::Check, "Modify Sun Location", kSCN},
    {vpm::ctl::Main::comboCubeFile, Kind::Combo, "", kSCN},
    {vpm::ctl::Main::chkModifySunColor, Kind::Check, "Modify Sun Color", kSCN},
    {vpm::ctl::Main::vscrlSunColorRGB_Blue, Kind::VScroll, "", kSCN, "", false, true},
    {vpm::ctl::Main::vscrlSunColorRGB_Green, Kind::VScroll, "", kSCN, "", false, true},
    {vpm::ctl::Main::vscrlSunColorRGB_Red, Kind::VScroll, "", kSCN, "", false, true},
    {vpm::ctl::Main::chkEnableCrowdSounds, Kind::Check, "Enable Crowd Sounds", kSCN},
    {vpm::ctl::Main::chkModifyAmbientColor, Kind::Check, "Modify Ambient Color", kSCN},
    {vpm::ctl::Main::vscrlAmbientColor, Kind::VScroll, "", kSCN, "", false, true},
    {vpm::ctl::Main::btnSoundOptions, Kind::Button, "Sound Options...", kSCN},
    {vpm::ctl::Main::chkModifyFogColor, Kind::Check, "Modify Fog Color", kSCN},
    {vpm::ctl::Main::vscrlColorRGB_Red, Kind::VScroll, "", kSCN, "", false, true},
    {vpm::ctl::Main::vscrlColorRGB_Green, Kind::VScroll, "", kSCN, "", false, true},
    {vpm::ctl::Main::vscrlColorRGB_Blue, Kind::VScroll, "", kSCN, "", false, true},
    {vpm::ctl::Main::chkAddCubeFile, Kind::Check, "Add/Modify Sky Cube", kSCN},
    {vpm::ctl::Main::btnBrowseCubeFile, Kind::Button, "Browse", kSCN, "Browse for your Cube File."},
    {vpm::ctl::Main::mskPitch, Kind::Masked, "0.0", kSCN},
    {vpm::ctl::Main::mskHeading, Kind::Masked, "0.0", kSCN},
    {vpm::ctl::Main::sldColorRGB_Red, Kind::Slider, "", kSCN},
    {vpm::ctl::Main::sldColorRGB_Green, Kind::Slider, "", kSCN},
    {vpm::ctl::Main::sldColorRGB_Blue, Kind::Slider, "", kSCN},
    {vpm::ctl::Main::mskColorRGB_Red, Kind::Masked, "", kSCN},
    {vpm::ctl::Main::mskColorRGB_Green, Kind::Masked, "", kSCN},
    {vpm::ctl::Main::mskColorRGB_Blue, Kind::Masked, "", kSCN},
    {vpm::ctl::Main::mskAmbientColor, Kind::Masked, "", kSCN},
    {vpm::ctl::Main::sldSunColorRGB_Red, Kind::Slider, "", kSCN},
    {vpm::ctl::Main::sldSunColorRGB_Green, Kind::Slider, "", kSCN},
    {vpm::ctl::Main::sldSunColorRGB_Blue, Kind::Slider, "", kSCN},
    {vpm::ctl::Main::mskSunColorRGB_Red, Kind::Masked, "", kSCN},
    {vpm::ctl::Main::mskSunColorRGB_Green, Kind::Masked, "", kSCN},
    {vpm::ctl::Main::mskSunColorRGB_Blue, Kind::Masked, "", kSCN},
    {vpm::ctl::Main::lblPitch, Kind::Label, "Pitch", kSCN},
    {vpm::ctl::Main::lblHeading, Kind::Label, "Heading", kSCN},
    {vpm::ctl::Main::lblShowSunColor, Kind::Label, "", kSCN},
    {vpm::ctl::Main::lblShowAmbientColor, Kind::Label, "", kSCN},
    {vpm::ctl::Main::lblShowColor, Kind::Label, "", kSCN},
    {vpm::ctl::Main::lblSunColor, Kind::Label, "Sun Color:", kSCN},
    {vpm::ctl::Main::lblAmbientColor, Kind::Label, "Ambient Color:", kSCN},
    {vpm::ctl::Main::lblFogColor, Kind::Label, "Fog Color:", kSCN},
    {vpm::ctl::Main::lblSunR, Kind::Label, "R:", kSCN},
    {vpm::ctl::Main::lblSunG, Kind::Label, "G:", kSCN},
    {vpm::ctl::Main::lblSunB, Kind::Label, "B:", kSCN},
    {vpm::ctl::Main::lblR, Kind::Label, "R:", kSCN},
    {vpm::ctl::Main::lblG, Kind::Label, "G:", kSCN},
    {vpm::ctl::Main::lblB, Kind::Label, "B:", kSCN},
    {vpm::ctl::Main::lblSampleSunColor, Kind::Label, "Sun Color", kSCN},
    {vpm::ctl::Main::lblSampleFogColor, Kind::Label, "Fog Color", kSCN},
    {vpm::ctl::Main::lblDispCubeFile, Kind::Label, "CubeFile:", kSCN},
    {vpm::ctl::Main::chkViewChanges, Kind::Check, "View changes at completion", kForm},
    {vpm::ctl::Main::btnExit, Kind::Button, "E&xit", kForm},
    {vpm::ctl::Main::Frame3, Kind::Frame, "Quick Launch", kForm},
    {vpm::ctl::Main::btnLaunchVelloran, Kind::Button, "&Velloran", vpm::ctl::Main::Frame3, "Launch Velloran"},
    {vpm::ctl::Main::btnLaunchMCM2, Kind::Button, "&MCM2", vpm::ctl::Main::Frame3, "Launch MCM2"},
    {vpm::ctl::Main::btnProcess, Kind::Button, "&Process", kForm, "", false, true},
    {vpm::ctl::Main::lstSCNdata3, Kind::List, "", kForm},
    {vpm::ctl::Main::lstSCNdata2, Kind::List, "", kForm},
    {vpm::ctl::Main::lstSCNdata1, Kind::List, "", kForm},
    {vpm::ctl::Main::fList, Kind::List, "", kForm, "", true},
    {vpm::ctl::Main::frameSourceProjectInfo, Kind::Frame, "Source Project Info", kForm},
    {vpm::ctl::Main::lblTotalFileSets, Kind::Label, "", kInfo},
    {vpm::ctl::Main::lblNumberOfStaticModels, Kind::Label, "", kInfo},
    {vpm::ctl::Main::lblSceneName, Kind::Label, "", kInfo},
    {vpm::ctl::Main::lblSLTcount, Kind::Label, "", kInfo},
    {vpm::ctl::Main::lblEventType, Kind::Label, "", kInfo},
    {vpm::ctl::Main::lblDispTotalFileSets, Kind::Label, "TotalFileSets:", kInfo},
    {vpm::ctl::Main::lblDispNumberOfStaticModels, Kind::Label, "NumberOfStaticModels:", kInfo},
    {vpm::ctl::Main::lblDispSceneName, Kind::Label, "SceneName:", kInfo},
    {vpm::ctl::Main::lblNumOfSLTFiles, Kind::Label, "Number of SLT files:", kInfo},
    {vpm::ctl::Main::lblDispEventType, Kind::Label, "EventType:", kInfo},
    {vpm::ctl::Main::frameSourceProjectFile, Kind::Frame, "Source Project File", kForm},
    {vpm::ctl::Main::btnBrowseProjectFile, Kind::Button, "&Browse", vpm::ctl::Main::frameSourceProjectFile,
     "Browse for your Velloran Project File"},
    {vpm::ctl::Main::txtProjectFilePath, Kind::Text, "", vpm::ctl::Main::frameSourceProjectFile},
};

const char* QtClass(Kind kind) {
  switch (kind) {
    case Kind::Button:
      return "QPushButton";
    case Kind::Check:
      return "QCheckBox";
    case Kind::Text:
    case Kind::Masked:
      return "QLineEdit";
    case Kind::Label:
      return "QLabel";
    case Kind::Frame:
      return "QGroupBox";
    case Kind::List:
      return "QListWidget";
    case Kind::Combo:
      return "QComboBox";
    case Kind::Slider:
      return "QSlider";
    case Kind::VScroll:
      return "QScrollBar";
  }
  return "";
}

QString Caption(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* t = qobject_cast<const QLineEdit*>(w)) return t->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  return QString();
}

class MainWindowControls : public ::testing::Test {
 protected:
  frmVelloranProjectManager form;
};

TEST_F(MainWindowControls, FormIsTheProjectManagerWindow) {
  EXPECT_EQ(form.objectName(), vpm::forms::kMain);
  EXPECT_EQ(form.windowTitle(), "Velloran Project Manager");
  EXPECT_TRUE(form.isWindow());
  // Client area 9135 x 8595 twips at design.
  EXPECT_EQ(form.size(), QSize(609, 573));
}

TEST_F(MainWindowControls, HoldsEveryControlWithItsDesignState) {
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.name);
    auto* w = form.findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), QtClass(c.kind));
    if (c.caption) {
      EXPECT_EQ(Caption(w), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.tip));
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), c.parent);
    EXPECT_EQ(w->isHidden(), c.hidden);
    EXPECT_EQ(w->isEnabled(), !c.disabled);
  }
}

TEST_F(MainWindowControls, HasNoControlOutsideTheList) {
  std::set<QString> known;
  for (const Control& c : kControls) known.insert(c.name);
  std::vector<QWidget*> containers{&form};
  for (QGroupBox* frame : form.findChildren<QGroupBox*>()) containers.push_back(frame);
  size_t found = 0;
  for (QWidget* container : containers)
    for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(known.count(w->objectName())) << w->objectName().toStdString();
      ++found;
    }
  EXPECT_EQ(found, known.size());
}

TEST_F(MainWindowControls, EditorsHaveTheirRangesAndLimits) {
  auto& u = form.ui();
  for (QSlider* s : {u.sldColorRGB_Red, u.sldColorRGB_Green, u.sldColorRGB_Blue, u.sldSunColorRGB_Red,
                     u.sldSunColorRGB_Green, u.sldSunColorRGB_Blue}) {
    EXPECT_EQ(s->orientation(), Qt::Horizontal);
    EXPECT_EQ(s->minimum(), 0);
    EXPECT_EQ(s->maximum(), 255);
  }
  for (QScrollBar* b : {u.vscrlColorRGB_Red, u.vscrlColorRGB_Green, u.vscrlColorRGB_Blue, u.vscrlSunColorRGB_Red,
                        u.vscrlSunColorRGB_Green, u.vscrlSunColorRGB_Blue, u.vscrlAmbientColor}) {
    EXPECT_EQ(b->orientation(), Qt::Vertical);
    EXPECT_EQ(b->minimum(), 0);
    EXPECT_EQ(b->maximum(), 255);
    EXPECT_TRUE(b->invertedAppearance()) << "the top of the bar is 255";
  }
  for (QLineEdit* e : {u.mskColorRGB_Red, u.mskColorRGB_Green, u.mskColorRGB_Blue, u.mskSunColorRGB_Red,
                       u.mskSunColorRGB_Green, u.mskSunColorRGB_Blue, u.mskAmbientColor}) {
    SCOPED_TRACE(e->objectName().toStdString());
    EXPECT_EQ(e->maxLength(), 3);
    e->setEnabled(true);
    for (auto [keys, text] : {std::pair{"12a", "12"}, {"2555", "255"}, {"-7", "7"}}) {
      e->selectAll();
      QTest::keyClicks(e, keys);
      EXPECT_EQ(e->text(), text) << keys;
    }
  }
  EXPECT_EQ(u.mskHeading->maxLength(), 5);
  EXPECT_EQ(u.mskPitch->maxLength(), 4);
  for (QComboBox* c : {u.comboCubeFile}) EXPECT_TRUE(c->isEditable());
}

TEST_F(MainWindowControls, DebugListsUseAFixedPitchFont) {
  auto& u = form.ui();
  for (QListWidget* l : {u.lstSCNdata1, u.lstSCNdata2, u.lstSCNdata3}) {
    EXPECT_EQ(l->font().families().value(0), "Courier New");
    EXPECT_TRUE(QFontInfo(l->font()).fixedPitch()) << l->objectName().toStdString();
  }
}

TEST_F(MainWindowControls, DebugListsSitAtTheirTwipPositions) {
  auto& u = form.ui();
  EXPECT_EQ(u.lstSCNdata1->y() * 15, 7800);
  EXPECT_EQ(u.lstSCNdata2->y() * 15, 8400);
  EXPECT_EQ(u.lstSCNdata3->y() * 15, 9000);
  EXPECT_LE((u.lstSCNdata3->geometry().bottom() + 1) * 15, 9480);
  EXPECT_EQ(u.txtCubeFile->x() * 15, 9000);
}

TEST_F(MainWindowControls, CreditsNameTheProgramAndItsAuthors) {
  const QString credits = form.ui().lblCredits->text();
  EXPECT_TRUE(credits.startsWith("Velloran Project Manager\n")) << credits.toStdString();
  EXPECT_GT(credits.size(), QString("Velloran Project Manager\n").size());
}

}  // namespace
