// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program loads with its caption, name and design-time controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "MaskedEdit.h"
#include "app/Host.h"
#include "controls/AdvancedSettings.h"
#include "controls/BackUpProject.h"
#include "controls/ObjectSoundOptions.h"
#include "controls/OpenFile.h"
#include "controls/OptionalFiles.h"
#include "controls/ReadPRJ.h"
#include "controls/RestoreBackUp.h"
#include "controls/RunMakeCmp.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "forms/frmAdvancedSettings.h"
#include "forms/frmBackUpProject.h"
#include "forms/frmObjectSoundOptions.h"
#include "forms/frmOpenFile.h"
#include "forms/frmOptionalFiles.h"
#include "forms/frmReadPRJ.h"
#include "forms/frmRestoreBackUp.h"
#include "forms/frmRunMakeCmp.h"
#include "forms/frmSoundOptions.h"
#include "forms/frmStaticSoundOptions.h"
#include "forms/frmVelloranProjectManager.h"
#include "forms/frmView3X3CoordinateMap.h"
#include "forms/frmView5X5CoordinateMap.h"

namespace {

struct FormCase {
  const char* name;
  const char* caption;
  std::function<QWidget*()> make;
};

const FormCase kForms[] = {
    {vpm::forms::kMain, "Velloran Project Manager", [] { return new frmVelloranProjectManager; }},
    {vpm::forms::kAdvancedSettings, "Advanced Settings", [] { return new frmAdvancedSettings; }},
    {vpm::forms::kOptionalFiles, "Optional Files", [] { return new frmOptionalFiles; }},
    {vpm::forms::kOpenFile, "Open File", [] { return new frmOpenFile; }},
    {vpm::forms::kSoundOptions, "Sound Options", [] { return new frmSoundOptions; }},
    {vpm::forms::kStaticSoundOptions, "Static Sound Options", [] { return new frmStaticSoundOptions; }},
    {vpm::forms::kObjectSoundOptions, "Object Sound Options", [] { return new frmObjectSoundOptions; }},
    {vpm::forms::kRunMakeCmp, "Run MakeCMP", [] { return new frmRunMakeCmp; }},
    {vpm::forms::kReadPRJ, "Read PRJ", [] { return new frmReadPRJ; }},
    {vpm::forms::kBackUpProject, "BackUp Project", [] { return new frmBackUpProject; }},
    {vpm::forms::kRestoreBackUp, "Restore BackUp Folder", [] { return new frmRestoreBackUp; }},
    {vpm::forms::kView3X3CoordinateMap, "3 X 3 Coordinate Map  -  click the X to close...",
     [] { return new frmView3X3CoordinateMap; }},
    {vpm::forms::kView5X5CoordinateMap, "5 X 5 Coordinate Map  -  click the X to close...",
     [] { return new frmView5X5CoordinateMap; }},
};

TEST(Forms, EveryWindowLoadsHiddenWithItsNameAndCaption) {
  for (const FormCase& f : kForms) {
    SCOPED_TRACE(f.name);
    std::unique_ptr<QWidget> w(f.make());
    EXPECT_EQ(w->objectName(), f.name);
    EXPECT_EQ(w->windowTitle(), f.caption);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isHidden());
    // Fixed-size windows, as the original's, without a maximize box (which could do nothing).
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::CustomizeWindowHint)) << "without it the desktop adds every box";
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Every window but the main one is a dialog.
    EXPECT_EQ(qobject_cast<QDialog*>(w.get()) != nullptr, std::string(f.name) != vpm::forms::kMain);
  }
}

enum class Kind { Button, Check, Text, Label, Frame, List, Combo, Grid };

struct Control {
  const char* form;
  const char* name;
  Kind kind;
  const char* caption;  // caption, frame title or text; nullptr: not checked
  const char* parent;   // containing frame or the form
  const char* tip = "";
  bool hidden = false;
  bool disabled = false;
};

const char* QtClass(Kind k) {
  switch (k) {
    case Kind::Button:
      return "QPushButton";
    case Kind::Check:
      return "QCheckBox";
    case Kind::Text:
      return "QLineEdit";
    case Kind::Label:
      return "QLabel";
    case Kind::Frame:
      return "QGroupBox";
    case Kind::List:
      return "QListWidget";
    case Kind::Combo:
      return "QComboBox";
    case Kind::Grid:
      return "QTableWidget";
  }
  return "";
}

QString Caption(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* t = qobject_cast<const QLineEdit*>(w)) return vpm::ui::BoxText(*t);
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  return QString();
}

constexpr const char* kAdv = vpm::forms::kAdvancedSettings;
constexpr const char* kOpt = vpm::forms::kOptionalFiles;
constexpr const char* kOpen = vpm::forms::kOpenFile;
constexpr const char* kSnd = vpm::forms::kSoundOptions;
constexpr const char* kStat = vpm::forms::kStaticSoundOptions;
constexpr const char* kObj = vpm::forms::kObjectSoundOptions;
constexpr const char* kRun = vpm::forms::kRunMakeCmp;
constexpr const char* kPrj = vpm::forms::kReadPRJ;
constexpr const char* kBak = vpm::forms::kBackUpProject;
constexpr const char* kRes = vpm::forms::kRestoreBackUp;

const Control kControls[] = {
    {kAdv, vpm::ctl::AdvancedSettings::frameAdvancedSettings, Kind::Frame, "Velloran Project Manager Advanced Settings",
     kAdv},
    {kAdv, vpm::ctl::AdvancedSettings::btnPurgeSLTfilesFolder, Kind::Button,
     "Purge Duplicate SLT Files Folder (...\\UserModels\\SLTFiles)", vpm::ctl::AdvancedSettings::frameAdvancedSettings},
    {kAdv, vpm::ctl::AdvancedSettings::chkDeleteTempFiles, Kind::Check, "Delete Temporary Project Files",
     vpm::ctl::AdvancedSettings::frameAdvancedSettings},
    {kAdv, vpm::ctl::AdvancedSettings::chkDeleteTempObjects, Kind::Check,
     "Delete Temporary Object TGA Files and Folder", vpm::ctl::AdvancedSettings::frameAdvancedSettings},
    {kAdv, vpm::ctl::AdvancedSettings::chkGenerateLogFile, Kind::Check, "Generate Log File For Project Changes",
     vpm::ctl::AdvancedSettings::frameAdvancedSettings},
    {kAdv, vpm::ctl::AdvancedSettings::chkRunFileChecker, Kind::Check,
     "Run File Checker and Duplicator at Process Completion", vpm::ctl::AdvancedSettings::frameAdvancedSettings},
    {kAdv, vpm::ctl::AdvancedSettings::chkShowDebugLists, Kind::Check, "Show Debugging Lists On Main Panel",
     vpm::ctl::AdvancedSettings::frameAdvancedSettings, "", true, true},
    {kAdv, vpm::ctl::AdvancedSettings::OKButton, Kind::Button, "OK", kAdv},
    {kAdv, vpm::ctl::AdvancedSettings::lblWinePrefix, Kind::Label, "Wine prefix:", kAdv},
    {kAdv, vpm::ctl::AdvancedSettings::btnChooseWinePrefix, Kind::Button, "Choose another Wine &prefix...", kAdv},

    {kOpt, vpm::ctl::OptionalFiles::frameOptionalFiles, Kind::Frame, "File Checker Optional Files", kOpt},
    {kOpt, vpm::ctl::OptionalFiles::lblDotTGA, Kind::Label, "#ProjectName#.tga",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboDotTGA, Kind::Combo, "Yes", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::lblSdotTGA, Kind::Label, "#ProjectName#S.tga",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboSdotTGA, Kind::Combo, "Yes", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::lblStarDotTGA, Kind::Label, "#ProjectName#*.tga",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboStarDotTGA, Kind::Combo, "Yes", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::lblStarSdotTGA, Kind::Label, "#ProjectName#*S.tga",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboStarSdotTGA, Kind::Combo, "Yes", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::lblDotESB, Kind::Label, "#ProjectName#.esb",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboDotESB, Kind::Combo, "Yes", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::lblDotSEG, Kind::Label, "#ProjectName#.seg",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboDotSEG, Kind::Combo, "Yes", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::lblDotWPT, Kind::Label, "#ProjectName#.wpt",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboDotWPT, Kind::Combo, "Yes", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::lblStarDotWPT, Kind::Label, "#ProjectName#*.wpt",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboStarDotWPT, Kind::Combo, "Yes", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::lblDotTDF, Kind::Label, "#ProjectName#.tdf",
     vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::comboDotTDF, Kind::Combo, "No", vpm::ctl::OptionalFiles::frameOptionalFiles},
    {kOpt, vpm::ctl::OptionalFiles::OKButton, Kind::Button, "OK", kOpt},

    {kOpen, vpm::ctl::OpenFile::txtFolderName, Kind::Text, "", kOpen},
    {kOpen, vpm::ctl::OpenFile::comboFileType, Kind::Combo, "", kOpen},
    {kOpen, vpm::ctl::OpenFile::txtFileName, Kind::Text, "", kOpen},
    {kOpen, vpm::ctl::OpenFile::FileList, Kind::List, nullptr, kOpen},
    {kOpen, vpm::ctl::OpenFile::CancelButton, Kind::Button, "Cancel", kOpen},
    {kOpen, vpm::ctl::OpenFile::btnOpen, Kind::Button, "&Open", kOpen},
    {kOpen, vpm::ctl::OpenFile::lblFilesOfType, Kind::Label, "Files of type:", kOpen},
    {kOpen, vpm::ctl::OpenFile::lblFileName, Kind::Label, "File name:", kOpen},
    {kOpen, vpm::ctl::OpenFile::lblFolderName, Kind::Label, "Folder name:", kOpen},

    {kSnd, vpm::ctl::SoundOptions::frameSoundINIfileInfo, Kind::Frame, "Sound INI File Info", kSnd},
    {kSnd, vpm::ctl::SoundOptions::btnAddEditObjectSound, Kind::Button, "Add/Edit Object Sound",
     vpm::ctl::SoundOptions::frameSoundINIfileInfo},
    {kSnd, vpm::ctl::SoundOptions::btnEditStaticSound, Kind::Button, "Edit/Remove Static Sound",
     vpm::ctl::SoundOptions::frameSoundINIfileInfo},
    {kSnd, vpm::ctl::SoundOptions::btnAddStaticSound, Kind::Button, "Add Static Sound",
     vpm::ctl::SoundOptions::frameSoundINIfileInfo},
    {kSnd, vpm::ctl::SoundOptions::lstSoundINI, Kind::List, nullptr, vpm::ctl::SoundOptions::frameSoundINIfileInfo},
    {kSnd, vpm::ctl::SoundOptions::lblDispNumStaticSounds, Kind::Label,
     "NumStaticSounds=", vpm::ctl::SoundOptions::frameSoundINIfileInfo},
    {kSnd, vpm::ctl::SoundOptions::lblNumStaticSounds, Kind::Label, nullptr,
     vpm::ctl::SoundOptions::frameSoundINIfileInfo},
    {kSnd, vpm::ctl::SoundOptions::lblSoundINIFile, Kind::Label, nullptr,
     vpm::ctl::SoundOptions::frameSoundINIfileInfo},
    {kSnd, vpm::ctl::SoundOptions::OKButton, Kind::Button, "OK", kSnd},

    {kStat, vpm::ctl::StaticSoundOptions::frameStaticSound, Kind::Frame, "StaticSound", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::lblDispSoundType, Kind::Label,
     "SoundType=", vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblSoundType, Kind::Label, "Emitter",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblPosition, Kind::Label, "Position= {X,Y,Z}",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::mskPositionX, Kind::Text, "0",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblComma1, Kind::Label, ",", vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::mskPositionY, Kind::Text, "0",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblComma2, Kind::Label, ",", vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::mskPositionZ, Kind::Text, "0",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblSoundResourceFile, Kind::Label,
     "SoundResourceFile=", vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::comboSoundResourceFile, Kind::Combo, "",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::btnBrowseEmitterWav, Kind::Button, "Browse",
     vpm::ctl::StaticSoundOptions::frameStaticSound, "Browse for your WAV file."},
    {kStat, vpm::ctl::StaticSoundOptions::lblSoundMaxDistance, Kind::Label,
     "SoundMaxDistance=", vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::mskSoundMaxDistance, Kind::Text, "0",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblSoundMinDistance, Kind::Label,
     "SoundMinDistance=", vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::mskSoundMinDistance, Kind::Text, "0",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblSoundLooping, Kind::Label,
     "SoundLooping=", vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::comboSoundLooping, Kind::Combo, "T",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblSoundForce2D, Kind::Label,
     "SoundForce2D=", vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::comboSoundForce2D, Kind::Combo, "F",
     vpm::ctl::StaticSoundOptions::frameStaticSound},
    {kStat, vpm::ctl::StaticSoundOptions::lblViewModelPositions, Kind::Label,
     "View Approximate Model Positions:", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::comboViewModelPositions, Kind::Combo, "", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::lblModelPosition, Kind::Label, "Position:", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::lblPositionValue, Kind::Label, "", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::btnViewCoordinateMap, Kind::Button, "View Coordinate Map", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::btnBack, Kind::Button, "<< Back", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::btnForward, Kind::Button, "Forward >>", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::btnDeleteStaticSound, Kind::Button, "Delete This Entry", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::btnSave, Kind::Button, "&Save", kStat},
    {kStat, vpm::ctl::StaticSoundOptions::CancelButton, Kind::Button, "Cancel", kStat},

    {kObj, vpm::ctl::ObjectSoundOptions::frameModelNumber, Kind::Frame, "Model Number", kObj},
    {kObj, vpm::ctl::ObjectSoundOptions::lblSelectModel, Kind::Label,
     "Select Model:    (asterisk indicates has object sound)", vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::comboSelectModel, Kind::Combo, "",
     vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::lblSoundResourceFile, Kind::Label,
     "SoundResourceFile=", vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::comboSoundResourceFile, Kind::Combo, "",
     vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::btnBrowseObjectWav, Kind::Button, "Browse",
     vpm::ctl::ObjectSoundOptions::frameModelNumber, "Browse for your WAV file."},
    {kObj, vpm::ctl::ObjectSoundOptions::lblSoundMaxDistance, Kind::Label,
     "SoundMaxDistance=", vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::mskSoundMaxDistance, Kind::Text, "0",
     vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::lblSoundMinDistance, Kind::Label,
     "SoundMinDistance=", vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::mskSoundMinDistance, Kind::Text, "0",
     vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::lblSoundLooping, Kind::Label,
     "SoundLooping=", vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::comboSoundLooping, Kind::Combo, "T",
     vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::lblSoundForce2D, Kind::Label,
     "SoundForce2D=", vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::comboSoundForce2D, Kind::Combo, "F",
     vpm::ctl::ObjectSoundOptions::frameModelNumber},
    {kObj, vpm::ctl::ObjectSoundOptions::btnDeleteObjectSound, Kind::Button, "Delete This Entry", kObj},
    {kObj, vpm::ctl::ObjectSoundOptions::btnSave, Kind::Button, "&Save", kObj},
    {kObj, vpm::ctl::ObjectSoundOptions::CancelButton, Kind::Button, "Cancel", kObj},

    {kRun, vpm::ctl::RunMakeCmp::Label1, Kind::Label, "Run MakeCMP - For Velloran Project Manager", kRun},
    {kRun, vpm::ctl::RunMakeCmp::Label2, Kind::Label, nullptr, kRun},
    {kRun, vpm::ctl::RunMakeCmp::lblStatus, Kind::Label, "", kRun},

    {kPrj, vpm::ctl::ReadPRJ::List1, Kind::List, nullptr, kPrj},
    {kPrj, vpm::ctl::ReadPRJ::btnClose, Kind::Button, "Close", kPrj},

    {kBak, vpm::ctl::BackUpProject::lblBackUpProject, Kind::Label,
     "Backing up all files in project folder to the following location:", kBak},
    {kBak, vpm::ctl::BackUpProject::txtBackUpProjectPath, Kind::Text, "", kBak},
    {kBak, vpm::ctl::BackUpProject::lblBackUpProgress, Kind::Label, "", kBak},
    {kBak, vpm::ctl::BackUpProject::OKButton, Kind::Button, "OK", kBak},
    {kBak, vpm::ctl::BackUpProject::CancelButton, Kind::Button, "Cancel", kBak},

    {kRes, vpm::ctl::RestoreBackUp::lblNotes, Kind::Label,
     "Select the backup folder to restore.  Contents of folder are shown below.", kRes},
    {kRes, vpm::ctl::RestoreBackUp::frameBackUpsAvailable, Kind::Frame, "BackUps Available", kRes},
    {kRes, vpm::ctl::RestoreBackUp::lstBackUpList, Kind::List, nullptr, vpm::ctl::RestoreBackUp::frameBackUpsAvailable},
    {kRes, vpm::ctl::RestoreBackUp::File1, Kind::List, nullptr, kRes, "", true},
    {kRes, vpm::ctl::RestoreBackUp::MSFlexGrid1, Kind::Grid, nullptr, kRes},
    {kRes, vpm::ctl::RestoreBackUp::OKButton, Kind::Button, "OK", kRes},
    {kRes, vpm::ctl::RestoreBackUp::CancelButton, Kind::Button, "Cancel", kRes},
};

TEST(Forms, DialogsHoldTheirControlsWithTheirDesignState) {
  for (const FormCase& f : kForms) {
    std::unique_ptr<QWidget> form(f.make());
    for (const Control& c : kControls) {
      if (std::string(c.form) != f.name) continue;
      SCOPED_TRACE(std::string(c.form) + "." + c.name);
      auto* w = form->findChild<QWidget*>(c.name);
      ASSERT_NE(w, nullptr);
      EXPECT_STREQ(w->metaObject()->className(), QtClass(c.kind));
      if (c.caption) {
        EXPECT_EQ(Caption(w), QString::fromUtf8(c.caption));
      }
      EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.tip));
      EXPECT_EQ(w->parentWidget()->objectName(), c.parent);
      EXPECT_EQ(w->isHidden(), c.hidden);
      EXPECT_EQ(w->isEnabled(), !c.disabled);
    }
  }
}

TEST(Forms, ComboBoxesHoldTheirChoices) {
  frmOptionalFiles optional;
  for (QComboBox* c : optional.findChildren<QComboBox*>()) {
    SCOPED_TRACE(c->objectName().toStdString());
    ASSERT_EQ(c->count(), 2);
    EXPECT_EQ(c->itemText(0), "Yes");
    EXPECT_EQ(c->itemText(1), "No");
    EXPECT_TRUE(c->isEditable()) << "a drop-down combo: other text can be typed and is corrected on leaving";
  }
  EXPECT_EQ(optional.findChildren<QComboBox*>().size(), 9);

  frmStaticSoundOptions editor;
  auto* looping = editor.findChild<QComboBox*>(vpm::ctl::StaticSoundOptions::comboSoundLooping);
  auto* force2D = editor.findChild<QComboBox*>(vpm::ctl::StaticSoundOptions::comboSoundForce2D);
  EXPECT_EQ(looping->itemText(0), "T");
  EXPECT_EQ(looping->itemText(1), "F");
  EXPECT_EQ(force2D->itemText(0), "F");
  EXPECT_EQ(force2D->itemText(1), "T");
}

TEST(Forms, ListingsUseAFixedPitchFont) {
  frmReadPRJ viewer;
  frmSoundOptions sounds;
  frmStaticSoundOptions editor;
  for (QWidget* w :
       std::initializer_list<QWidget*>{viewer.findChild<QWidget*>(vpm::ctl::ReadPRJ::List1),
                                       sounds.findChild<QWidget*>(vpm::ctl::SoundOptions::lstSoundINI),
                                       editor.findChild<QWidget*>(vpm::ctl::StaticSoundOptions::mskPositionX)}) {
    EXPECT_EQ(w->font().families().value(0), "Courier New") << w->objectName().toStdString();
    EXPECT_TRUE(QFontInfo(w->font()).fixedPitch()) << w->objectName().toStdString();
  }
}

TEST(Forms, SoundNumberBoxesTakeTheirMask) {
  frmObjectSoundOptions editor;
  auto* box = editor.findChild<QLineEdit*>(vpm::ctl::ObjectSoundOptions::mskSoundMaxDistance);
  box->setEnabled(true);
  struct Typed {
    const char* keys;
    const char* text;  // what the box holds after the keys, typed over a selected box
  } cases[] = {{"1234.5", "1234.5"}, {"-12.5", "-12.5"}, {"0", "0"}, {"12345", "1234.5"}, {"1.25", "1.2"}, {"1a", "1"}};
  for (const Typed& t : cases) {
    box->selectAll();
    QTest::keyClicks(box, t.keys);
    EXPECT_EQ(vpm::ui::BoxText(*box), t.text) << t.keys;
  }
}

TEST(Forms, TheRestoreGridHasTwoColumns) {
  frmRestoreBackUp restore;
  auto* grid = restore.findChild<QTableWidget*>(vpm::ctl::RestoreBackUp::MSFlexGrid1);
  EXPECT_EQ(grid->columnCount(), 2);
}

struct MapCase {
  std::function<QWidget*()> make;
  std::vector<int> columns;  // twips
  std::vector<int> rows;
};

TEST(Forms, CoordinateMapLabelsSitOnTheTileCorners) {
  const MapCase maps[] = {
      {[] { return new frmView3X3CoordinateMap; }, {1440, 3000, 4440, 6000}, {1440, 3000, 4440, 6000}},
      {[] { return new frmView5X5CoordinateMap; },
       {240, 1680, 3240, 4800, 6240, 7800},
       {240, 1800, 3240, 4800, 6360, 7800}},
  };
  for (const MapCase& m : maps) {
    std::unique_ptr<QWidget> map(m.make());
    SCOPED_TRACE(map->objectName().toStdString());
    EXPECT_EQ(map->findChildren<QLabel*>().size(), static_cast<qsizetype>(m.columns.size() * m.rows.size()));
    for (size_t a = 0; a < m.columns.size(); ++a)
      for (size_t b = 0; b < m.rows.size(); ++b) {
        const QString name = QStringLiteral("lbl%1%2").arg(a).arg(b);
        auto* label = map->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name.toStdString();
        EXPECT_EQ(label->x() * 15, m.columns[a]) << name.toStdString();
        EXPECT_EQ(label->y() * 15, m.rows[b]) << name.toStdString();
        EXPECT_EQ(label->text(), QStringLiteral("(%1,%2)").arg(a).arg(b));
      }
  }
  frmView3X3CoordinateMap small;
  frmView5X5CoordinateMap national;
  EXPECT_EQ(small.size(), QSize(580, 430));
  EXPECT_EQ(national.size(), QSize(580, 550));
}

// What a screen reader announces a control by: its accessible name, with a mnemonic's "&" gone.
// A combo box gives its chosen item as its name on Linux and is named by the label it is labelled
// by (the label whose buddy it is).
QString AnnouncedName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  if (!a) return QString();
  QString name = a->text(QAccessible::Name);
  if (qobject_cast<QComboBox*>(w)) {
    name.clear();
    for (const auto& [label, relation] : a->relations(QAccessible::Label)) name += label->text(QAccessible::Name);
  }
  return name.remove(QLatin1Char('&')).trimmed();
}

TEST(Forms, EveryControlIsAnnouncedByANameOfItsOwn) {
  for (const FormCase& f : kForms) {
    SCOPED_TRACE(f.name);
    std::unique_ptr<QWidget> form(f.make());
    std::map<QString, QString> owners;  // name -> control
    for (QWidget* w : form->findChildren<QWidget*>()) {
      // The form's own controls; the parts Qt builds inside them (a combo box's list, a grid's
      // headers and scroll bars) are named by their control.
      const QString control = w->objectName();
      if (control.isEmpty() || control.startsWith(QLatin1String("qt_"))) continue;
      if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
          !qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QAbstractItemView*>(w))
        continue;
      SCOPED_TRACE(control.toStdString());
      const QString name = AnnouncedName(w);
      EXPECT_FALSE(name.isEmpty());
      // Not the title of the frame around it, which is what an unnamed box is announced by.
      for (QWidget* p = w->parentWidget(); p && p != form.get(); p = p->parentWidget())
        if (auto* frame = qobject_cast<QGroupBox*>(p)) {
          EXPECT_NE(name, frame->title().remove(QLatin1Char('&')));
        }
      const auto [it, added] = owners.emplace(name, control);
      EXPECT_TRUE(added) << name.toStdString() << " names " << it->second.toStdString() << " too";
    }
  }
}
}  // namespace
