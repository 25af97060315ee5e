// Every window of the program loads with its caption, name and design-time controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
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
#include <memory>

#include "MaskedEdit.h"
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
    {"frmVelloranProjectManager", "Velloran Project Manager", [] { return new frmVelloranProjectManager; }},
    {"frmAdvancedSettings", "Advanced Settings", [] { return new frmAdvancedSettings; }},
    {"frmOptionalFiles", "Optional Files", [] { return new frmOptionalFiles; }},
    {"frmOpenFile", "Open File", [] { return new frmOpenFile; }},
    {"frmSoundOptions", "Sound Options", [] { return new frmSoundOptions; }},
    {"frmStaticSoundOptions", "Static Sound Options", [] { return new frmStaticSoundOptions; }},
    {"frmObjectSoundOptions", "Object Sound Options", [] { return new frmObjectSoundOptions; }},
    {"frmRunMakeCmp", "Run MakeCMP", [] { return new frmRunMakeCmp; }},
    {"frmReadPRJ", "Read PRJ", [] { return new frmReadPRJ; }},
    {"frmBackUpProject", "BackUp Project", [] { return new frmBackUpProject; }},
    {"frmRestoreBackUp", "Restore BackUp Folder", [] { return new frmRestoreBackUp; }},
    {"frmView3X3CoordinateMap", "3 X 3 Coordinate Map  -  click the X to close...",
     [] { return new frmView3X3CoordinateMap; }},
    {"frmView5X5CoordinateMap", "5 X 5 Coordinate Map  -  click the X to close...",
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
    // Fixed-size windows, as the original's.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // Every window but the main one is a dialog.
    EXPECT_EQ(qobject_cast<QDialog*>(w.get()) != nullptr, std::string(f.name) != "frmVelloranProjectManager");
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

constexpr const char* kAdv = "frmAdvancedSettings";
constexpr const char* kOpt = "frmOptionalFiles";
constexpr const char* kOpen = "frmOpenFile";
constexpr const char* kSnd = "frmSoundOptions";
constexpr const char* kStat = "frmStaticSoundOptions";
constexpr const char* kObj = "frmObjectSoundOptions";
constexpr const char* kRun = "frmRunMakeCmp";
constexpr const char* kPrj = "frmReadPRJ";
constexpr const char* kBak = "frmBackUpProject";
constexpr const char* kRes = "frmRestoreBackUp";

const Control kControls[] = {
    {kAdv, "frameAdvancedSettings", Kind::Frame, "Velloran Project Manager Advanced Settings", kAdv},
    {kAdv, "btnPurgeSLTfilesFolder", Kind::Button, "Purge Duplicate SLT Files Folder (...\\UserModels\\SLTFiles)",
     "frameAdvancedSettings"},
    {kAdv, "chkDeleteTempFiles", Kind::Check, "Delete Temporary Project Files", "frameAdvancedSettings"},
    {kAdv, "chkDeleteTempObjects", Kind::Check, "Delete Temporary Object TGA Files and Folder",
     "frameAdvancedSettings"},
    {kAdv, "chkGenerateLogFile", Kind::Check, "Generate Log File For Project Changes", "frameAdvancedSettings"},
    {kAdv, "chkRunFileChecker", Kind::Check, "Run File Checker and Duplicator at Process Completion",
     "frameAdvancedSettings"},
    {kAdv, "chkShowDebugLists", Kind::Check, "Show Debugging Lists On Main Panel", "frameAdvancedSettings", "", true,
     true},
    {kAdv, "OKButton", Kind::Button, "OK", kAdv},

    {kOpt, "frameOptionalFiles", Kind::Frame, "File Checker Optional Files", kOpt},
    {kOpt, "lblDotTGA", Kind::Label, "#ProjectName#.tga", "frameOptionalFiles"},
    {kOpt, "comboDotTGA", Kind::Combo, "Yes", "frameOptionalFiles"},
    {kOpt, "lblSdotTGA", Kind::Label, "#ProjectName#S.tga", "frameOptionalFiles"},
    {kOpt, "comboSdotTGA", Kind::Combo, "Yes", "frameOptionalFiles"},
    {kOpt, "lblStarDotTGA", Kind::Label, "#ProjectName#*.tga", "frameOptionalFiles"},
    {kOpt, "comboStarDotTGA", Kind::Combo, "Yes", "frameOptionalFiles"},
    {kOpt, "lblStarSdotTGA", Kind::Label, "#ProjectName#*S.tga", "frameOptionalFiles"},
    {kOpt, "comboStarSdotTGA", Kind::Combo, "Yes", "frameOptionalFiles"},
    {kOpt, "lblDotESB", Kind::Label, "#ProjectName#.esb", "frameOptionalFiles"},
    {kOpt, "comboDotESB", Kind::Combo, "Yes", "frameOptionalFiles"},
    {kOpt, "lblDotSEG", Kind::Label, "#ProjectName#.seg", "frameOptionalFiles"},
    {kOpt, "comboDotSEG", Kind::Combo, "Yes", "frameOptionalFiles"},
    {kOpt, "lblDotWPT", Kind::Label, "#ProjectName#.wpt", "frameOptionalFiles"},
    {kOpt, "comboDotWPT", Kind::Combo, "Yes", "frameOptionalFiles"},
    {kOpt, "lblStarDotWPT", Kind::Label, "#ProjectName#*.wpt", "frameOptionalFiles"},
    {kOpt, "comboStarDotWPT", Kind::Combo, "Yes", "frameOptionalFiles"},
    {kOpt, "lblDotTDF", Kind::Label, "#ProjectName#.tdf", "frameOptionalFiles"},
    {kOpt, "comboDotTDF", Kind::Combo, "No", "frameOptionalFiles"},
    {kOpt, "OKButton", Kind::Button, "OK", kOpt},

    {kOpen, "txtFolderName", Kind::Text, "", kOpen},
    {kOpen, "comboFileType", Kind::Combo, "", kOpen},
    {kOpen, "txtFileName", Kind::Text, "", kOpen},
    {kOpen, "FileList", Kind::List, nullptr, kOpen},
    {kOpen, "CancelButton", Kind::Button, "Cancel", kOpen},
    {kOpen, "btnOpen", Kind::Button, "&Open", kOpen},
    {kOpen, "lblFilesOfType", Kind::Label, "Files of type:", kOpen},
    {kOpen, "lblFileName", Kind::Label, "File name:", kOpen},
    {kOpen, "lblFolderName", Kind::Label, "Folder name:", kOpen},

    {kSnd, "frameSoundINIfileInfo", Kind::Frame, "Sound INI File Info", kSnd},
    {kSnd, "btnAddEditObjectSound", Kind::Button, "Add/Edit Object Sound", "frameSoundINIfileInfo"},
    {kSnd, "btnEditStaticSound", Kind::Button, "Edit/Remove Static Sound", "frameSoundINIfileInfo"},
    {kSnd, "btnAddStaticSound", Kind::Button, "Add Static Sound", "frameSoundINIfileInfo"},
    {kSnd, "lstSoundINI", Kind::List, nullptr, "frameSoundINIfileInfo"},
    {kSnd, "lblDispNumStaticSounds", Kind::Label, "NumStaticSounds=", "frameSoundINIfileInfo"},
    {kSnd, "lblNumStaticSounds", Kind::Label, nullptr, "frameSoundINIfileInfo"},
    {kSnd, "lblSoundINIFile", Kind::Label, nullptr, "frameSoundINIfileInfo"},
    {kSnd, "OKButton", Kind::Button, "OK", kSnd},

    {kStat, "frameStaticSound", Kind::Frame, "StaticSound", kStat},
    {kStat, "lblDispSoundType", Kind::Label, "SoundType=", "frameStaticSound"},
    {kStat, "lblSoundType", Kind::Label, "Emitter", "frameStaticSound"},
    {kStat, "lblPosition", Kind::Label, "Position= {X,Y,Z}", "frameStaticSound"},
    {kStat, "mskPositionX", Kind::Text, "0", "frameStaticSound"},
    {kStat, "lblComma1", Kind::Label, ",", "frameStaticSound"},
    {kStat, "mskPositionY", Kind::Text, "0", "frameStaticSound"},
    {kStat, "lblComma2", Kind::Label, ",", "frameStaticSound"},
    {kStat, "mskPositionZ", Kind::Text, "0", "frameStaticSound"},
    {kStat, "lblSoundResourceFile", Kind::Label, "SoundResourceFile=", "frameStaticSound"},
    {kStat, "comboSoundResourceFile", Kind::Combo, "", "frameStaticSound"},
    {kStat, "btnBrowseEmitterWav", Kind::Button, "Browse", "frameStaticSound", "Browse for your WAV file."},
    {kStat, "lblSoundMaxDistance", Kind::Label, "SoundMaxDistance=", "frameStaticSound"},
    {kStat, "mskSoundMaxDistance", Kind::Text, "0", "frameStaticSound"},
    {kStat, "lblSoundMinDistance", Kind::Label, "SoundMinDistance=", "frameStaticSound"},
    {kStat, "mskSoundMinDistance", Kind::Text, "0", "frameStaticSound"},
    {kStat, "lblSoundLooping", Kind::Label, "SoundLooping=", "frameStaticSound"},
    {kStat, "comboSoundLooping", Kind::Combo, "T", "frameStaticSound"},
    {kStat, "lblSoundForce2D", Kind::Label, "SoundForce2D=", "frameStaticSound"},
    {kStat, "comboSoundForce2D", Kind::Combo, "F", "frameStaticSound"},
    {kStat, "lblViewModelPositions", Kind::Label, "View Approximate Model Positions:", kStat},
    {kStat, "comboViewModelPositions", Kind::Combo, "", kStat},
    {kStat, "lblModelPosition", Kind::Label, "Position:", kStat},
    {kStat, "lblPositionValue", Kind::Label, "", kStat},
    {kStat, "btnViewCoordinateMap", Kind::Button, "View Coordinate Map", kStat},
    {kStat, "btnBack", Kind::Button, "<< Back", kStat},
    {kStat, "btnForward", Kind::Button, "Forward >>", kStat},
    {kStat, "btnDeleteStaticSound", Kind::Button, "Delete This Entry", kStat},
    {kStat, "btnSave", Kind::Button, "&Save", kStat},
    {kStat, "CancelButton", Kind::Button, "Cancel", kStat},

    {kObj, "frameModelNumber", Kind::Frame, "Model Number", kObj},
    {kObj, "lblSelectModel", Kind::Label, "Select Model:    (asterisk indicates has object sound)", "frameModelNumber"},
    {kObj, "comboSelectModel", Kind::Combo, "", "frameModelNumber"},
    {kObj, "lblSoundResourceFile", Kind::Label, "SoundResourceFile=", "frameModelNumber"},
    {kObj, "comboSoundResourceFile", Kind::Combo, "", "frameModelNumber"},
    {kObj, "btnBrowseObjectWav", Kind::Button, "Browse", "frameModelNumber", "Browse for your WAV file."},
    {kObj, "lblSoundMaxDistance", Kind::Label, "SoundMaxDistance=", "frameModelNumber"},
    {kObj, "mskSoundMaxDistance", Kind::Text, "0", "frameModelNumber"},
    {kObj, "lblSoundMinDistance", Kind::Label, "SoundMinDistance=", "frameModelNumber"},
    {kObj, "mskSoundMinDistance", Kind::Text, "0", "frameModelNumber"},
    {kObj, "lblSoundLooping", Kind::Label, "SoundLooping=", "frameModelNumber"},
    {kObj, "comboSoundLooping", Kind::Combo, "T", "frameModelNumber"},
    {kObj, "lblSoundForce2D", Kind::Label, "SoundForce2D=", "frameModelNumber"},
    {kObj, "comboSoundForce2D", Kind::Combo, "F", "frameModelNumber"},
    {kObj, "btnDeleteObjectSound", Kind::Button, "Delete This Entry", kObj},
    {kObj, "btnSave", Kind::Button, "&Save", kObj},
    {kObj, "CancelButton", Kind::Button, "Cancel", kObj},

    {kRun, "Label1", Kind::Label, "Run MakeCMP - For Velloran Project Manager", kRun},
    {kRun, "Label2", Kind::Label, nullptr, kRun},
    {kRun, "lblStatus", Kind::Label, "", kRun},

    {kPrj, "List1", Kind::List, nullptr, kPrj},
    {kPrj, "btnClose", Kind::Button, "Close", kPrj},

    {kBak, "lblBackUpProject", Kind::Label, "Backing up all files in project folder to the following location:", kBak},
    {kBak, "txtBackUpProjectPath", Kind::Text, "", kBak},
    {kBak, "lblBackUpProgress", Kind::Label, "", kBak},
    {kBak, "OKButton", Kind::Button, "OK", kBak},
    {kBak, "CancelButton", Kind::Button, "Cancel", kBak},

    {kRes, "lblNotes", Kind::Label, "Select the backup folder to restore.  Contents of folder are shown below.", kRes},
    {kRes, "frameBackUpsAvailable", Kind::Frame, "BackUps Available", kRes},
    {kRes, "lstBackUpList", Kind::List, nullptr, "frameBackUpsAvailable"},
    {kRes, "File1", Kind::List, nullptr, kRes, "", true},
    {kRes, "MSFlexGrid1", Kind::Grid, nullptr, kRes},
    {kRes, "OKButton", Kind::Button, "OK", kRes},
    {kRes, "CancelButton", Kind::Button, "Cancel", kRes},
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
  auto* looping = editor.findChild<QComboBox*>("comboSoundLooping");
  auto* force2D = editor.findChild<QComboBox*>("comboSoundForce2D");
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
       std::initializer_list<QWidget*>{viewer.findChild<QWidget*>("List1"), sounds.findChild<QWidget*>("lstSoundINI"),
                                       editor.findChild<QWidget*>("mskPositionX")}) {
    EXPECT_EQ(w->font().families().value(0), "Courier New") << w->objectName().toStdString();
    EXPECT_TRUE(QFontInfo(w->font()).fixedPitch()) << w->objectName().toStdString();
  }
}

TEST(Forms, SoundNumberBoxesTakeTheirMask) {
  frmObjectSoundOptions editor;
  auto* box = editor.findChild<QLineEdit*>("mskSoundMaxDistance");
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
  auto* grid = restore.findChild<QTableWidget*>("MSFlexGrid1");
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

}  // namespace
