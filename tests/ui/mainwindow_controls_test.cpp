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

constexpr const char* kForm = "frmVelloranProjectManager";
constexpr const char* kSCN = "frameSCNFileOptions";
constexpr const char* kPFO = "frameProjectFileOptions";
constexpr const char* kInfo = "frameSourceProjectInfo";

// Every control in the form's own order (CommonDialog1 has no widget: the file dialog is
// created when it is used).
const Control kControls[] = {
    {"btnTestEditPRJ", Kind::Button, "Test", kForm, "", true, true},
    {"chkUpdatePRJfile", Kind::Check, "Update PRJ File", kForm},
    {"btnViewPRJdata", Kind::Button, "View/Check PRJ Data", kForm},
    {"txtCubeFile", Kind::Text, "", kForm, "File Name of Custom Sky Cube"},
    {"btnViewHelp", Kind::Button, "View &Help", kForm},
    {"Frame1", Kind::Frame, "", kForm},
    {"lblCredits", Kind::Label, nullptr, "Frame1"},
    {"lblVersion", Kind::Label, "Version 1.1", "Frame1"},
    {"frameAdvancedSettings", Kind::Frame, "Settings", kForm},
    {"btnOptionalFiles", Kind::Button, "Optional Files", "frameAdvancedSettings"},
    {"btnAdvanced", Kind::Button, "Advanced...", "frameAdvancedSettings"},
    {"Command2", Kind::Button, "Command2", kForm, "", true},
    {"Command1", Kind::Button, "Command1", kForm, "", true},
    {"frameProjectFileOptions", Kind::Frame, "Project File Options", kForm},
    {"chkPRJfileReadOnly", Kind::Check, "PRJ: Read Only", kPFO},
    {"btnRestoreBackUp", Kind::Button, "Restore/View BackUp Folders...", kPFO},
    {"btnBackUpProject", Kind::Button, "BackUp Project Folder...", kPFO},
    {"chkTDFfileReadOnly", Kind::Check, "TDF: Read Only", kPFO},
    {"chkTRNfileReadOnly", Kind::Check, "TRN: Read Only", kPFO},
    {"chkINIfileReadOnly", Kind::Check, "INI: Read Only", kPFO},
    {"chkSCNfileReadOnly", Kind::Check, "SCN: Read Only", kPFO},
    {"lblBackUpTotal", Kind::Label, "", kPFO},
    {"lblNumberOfBackUps", Kind::Label, "Number of BackUps:", kPFO},
    {"lblFileAttributes", Kind::Label, "File Attributes: (View/Modify)", kPFO},
    {"chkProcessTextures", Kind::Check, "Process Texures", kForm},
    {"frameSCNFileOptions", Kind::Frame, "SCN File Options", kForm},
    {"chkAdd30secMan", Kind::Check, "Add 30sec Man Animation", kSCN},
    {"chkAddStartGate", Kind::Check, "Add Start Gate Animation", kSCN},
    {"chkHiDefTrack", Kind::Check, "High Definition Track", kSCN},
    {"chkModifySunLocation", Kind::Check, "Modify Sun Location", kSCN},
    {"comboCubeFile", Kind::Combo, "", kSCN},
    {"chkModifySunColor", Kind::Check, "Modify Sun Color", kSCN},
    {"vscrlSunColorRGB_Blue", Kind::VScroll, "", kSCN, "", false, true},
    {"vscrlSunColorRGB_Green", Kind::VScroll, "", kSCN, "", false, true},
    {"vscrlSunColorRGB_Red", Kind::VScroll, "", kSCN, "", false, true},
    {"chkEnableCrowdSounds", Kind::Check, "Enable Crowd Sounds", kSCN},
    {"chkModifyAmbientColor", Kind::Check, "Modify Ambient Color", kSCN},
    {"vscrlAmbientColor", Kind::VScroll, "", kSCN, "", false, true},
    {"btnSoundOptions", Kind::Button, "Sound Options...", kSCN},
    {"chkModifyFogColor", Kind::Check, "Modify Fog Color", kSCN},
    {"vscrlColorRGB_Red", Kind::VScroll, "", kSCN, "", false, true},
    {"vscrlColorRGB_Green", Kind::VScroll, "", kSCN, "", false, true},
    {"vscrlColorRGB_Blue", Kind::VScroll, "", kSCN, "", false, true},
    {"chkAddCubeFile", Kind::Check, "Add/Modify Sky Cube", kSCN},
    {"btnBrowseCubeFile", Kind::Button, "Browse", kSCN, "Browse for your Cube File."},
    {"mskPitch", Kind::Masked, "0.0", kSCN},
    {"mskHeading", Kind::Masked, "0.0", kSCN},
    {"sldColorRGB_Red", Kind::Slider, "", kSCN},
    {"sldColorRGB_Green", Kind::Slider, "", kSCN},
    {"sldColorRGB_Blue", Kind::Slider, "", kSCN},
    {"mskColorRGB_Red", Kind::Masked, "", kSCN},
    {"mskColorRGB_Green", Kind::Masked, "", kSCN},
    {"mskColorRGB_Blue", Kind::Masked, "", kSCN},
    {"mskAmbientColor", Kind::Masked, "", kSCN},
    {"sldSunColorRGB_Red", Kind::Slider, "", kSCN},
    {"sldSunColorRGB_Green", Kind::Slider, "", kSCN},
    {"sldSunColorRGB_Blue", Kind::Slider, "", kSCN},
    {"mskSunColorRGB_Red", Kind::Masked, "", kSCN},
    {"mskSunColorRGB_Green", Kind::Masked, "", kSCN},
    {"mskSunColorRGB_Blue", Kind::Masked, "", kSCN},
    {"lblPitch", Kind::Label, "Pitch", kSCN},
    {"lblHeading", Kind::Label, "Heading", kSCN},
    {"lblShowSunColor", Kind::Label, "", kSCN},
    {"lblShowAmbientColor", Kind::Label, "", kSCN},
    {"lblShowColor", Kind::Label, "", kSCN},
    {"lblSunColor", Kind::Label, "Sun Color:", kSCN},
    {"lblAmbientColor", Kind::Label, "Ambient Color:", kSCN},
    {"lblFogColor", Kind::Label, "Fog Color:", kSCN},
    {"lblSunR", Kind::Label, "R:", kSCN},
    {"lblSunG", Kind::Label, "G:", kSCN},
    {"lblSunB", Kind::Label, "B:", kSCN},
    {"lblR", Kind::Label, "R:", kSCN},
    {"lblG", Kind::Label, "G:", kSCN},
    {"lblB", Kind::Label, "B:", kSCN},
    {"lblSampleSunColor", Kind::Label, "Sun Color", kSCN},
    {"lblSampleFogColor", Kind::Label, "Fog Color", kSCN},
    {"lblDispCubeFile", Kind::Label, "CubeFile:", kSCN},
    {"chkViewChanges", Kind::Check, "View changes at completion", kForm},
    {"btnExit", Kind::Button, "E&xit", kForm},
    {"Frame3", Kind::Frame, "Quick Launch", kForm},
    {"btnLaunchVelloran", Kind::Button, "&Velloran", "Frame3", "Launch Velloran"},
    {"btnLaunchMCM2", Kind::Button, "&MCM2", "Frame3", "Launch MCM2"},
    {"btnProcess", Kind::Button, "&Process", kForm, "", false, true},
    {"lstSCNdata3", Kind::List, "", kForm},
    {"lstSCNdata2", Kind::List, "", kForm},
    {"lstSCNdata1", Kind::List, "", kForm},
    {"fList", Kind::List, "", kForm, "", true},
    {"frameSourceProjectInfo", Kind::Frame, "Source Project Info", kForm},
    {"lblTotalFileSets", Kind::Label, "", kInfo},
    {"lblNumberOfStaticModels", Kind::Label, "", kInfo},
    {"lblSceneName", Kind::Label, "", kInfo},
    {"lblSLTcount", Kind::Label, "", kInfo},
    {"lblEventType", Kind::Label, "", kInfo},
    {"lblDispTotalFileSets", Kind::Label, "TotalFileSets:", kInfo},
    {"lblDispNumberOfStaticModels", Kind::Label, "NumberOfStaticModels:", kInfo},
    {"lblDispSceneName", Kind::Label, "SceneName:", kInfo},
    {"lblNumOfSLTFiles", Kind::Label, "Number of SLT files:", kInfo},
    {"lblDispEventType", Kind::Label, "EventType:", kInfo},
    {"frameSourceProjectFile", Kind::Frame, "Source Project File", kForm},
    {"btnBrowseProjectFile", Kind::Button, "&Browse", "frameSourceProjectFile",
     "Browse for your Velloran Project File"},
    {"txtProjectFilePath", Kind::Text, "", "frameSourceProjectFile"},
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
  EXPECT_EQ(form.objectName(), "frmVelloranProjectManager");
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
