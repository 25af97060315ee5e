// SPDX-License-Identifier: GPL-3.0-or-later
// The control names and design-time state generated from the forms' .ui files: every window the
// core names has its controls listed, the texts come out as the forms show them (XML entities
// decoded), the Optional Files rows agree with the dialog, and the numbered coordinate labels
// form complete tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "app/Host.h"
#include "app/Settings.h"
#include "controls/AdvancedSettings.h"
#include "controls/FormDesigns.h"
#include "controls/Main.h"
#include "controls/ObjectSoundOptions.h"
#include "controls/OptionalFiles.h"
#include "controls/RestoreBackUp.h"
#include "controls/RunMakeCmp.h"
#include "controls/StaticSoundOptions.h"
#include "controls/View3X3CoordinateMap.h"
#include "controls/View5X5CoordinateMap.h"

namespace vpm {
namespace {

// The form names the core uses and the generated ones are the same names.
static_assert(std::string_view(ctl::Main::kForm) == forms::kMain);
static_assert(std::string_view(ctl::OptionalFiles::kForm) == forms::kOptionalFiles);
static_assert(std::string_view(ctl::RestoreBackUp::kForm) == forms::kRestoreBackUp);
static_assert(std::string_view(ctl::RunMakeCmp::kForm) == forms::kRunMakeCmp);

const ctl::ControlDesign& Design(const char* form, const char* control) {
  const ctl::FormDesign* f = ctl::FindFormDesign(form);
  if (!f) throw std::logic_error(std::string("no form ") + form);
  const ctl::ControlDesign* c = ctl::FindControlDesign(*f, control);
  if (!c) throw std::logic_error(std::string(form) + " has no control " + control);
  return *c;
}

TEST(FormControls, EveryWindowTheCoreNamesIsListedWithItselfFirstAndNoNameTwice) {
  const char* const windows[] = {forms::kMain,
                                 forms::kAdvancedSettings,
                                 forms::kOptionalFiles,
                                 forms::kOpenFile,
                                 forms::kSoundOptions,
                                 forms::kStaticSoundOptions,
                                 forms::kObjectSoundOptions,
                                 forms::kRunMakeCmp,
                                 forms::kReadPRJ,
                                 forms::kBackUpProject,
                                 forms::kRestoreBackUp,
                                 forms::kView3X3CoordinateMap,
                                 forms::kView5X5CoordinateMap};
  EXPECT_EQ(std::size(ctl::kFormDesigns), std::size(windows));
  for (const char* window : windows) {
    const ctl::FormDesign* f = ctl::FindFormDesign(window);
    ASSERT_NE(f, nullptr) << window;
    ASSERT_FALSE(f->controls.empty()) << window;
    EXPECT_STREQ(f->controls.front().name, window);
    std::set<std::string> names;
    for (const ctl::ControlDesign& c : f->controls)
      EXPECT_TRUE(names.insert(c.name).second) << window << ": " << c.name;
  }
  EXPECT_EQ(ctl::FindFormDesign("frmNoSuchForm"), nullptr);
}

TEST(FormControls, DesignStateIsWhatTheFormsSay) {
  struct Case {
    const char* form;
    const char* control;
    const char* caption;
    const char* text;
    bool enabled;
    bool visible;
  };
  const Case cases[] = {
      // entities: &amp; &lt; &gt; and backslashes come out as the window shows them
      {forms::kMain, ctl::Main::btnViewHelp, "View &Help", "", true, true},
      {forms::kStaticSoundOptions, ctl::StaticSoundOptions::btnBack, "<< Back", "", true, true},
      {forms::kStaticSoundOptions, ctl::StaticSoundOptions::btnForward, "Forward >>", "", true, true},
      {forms::kAdvancedSettings, ctl::AdvancedSettings::btnPurgeSLTfilesFolder,
       "Purge Duplicate SLT Files Folder (...\\UserModels\\SLTFiles)", "", true, true},
      // the form's own entry carries its title
      {forms::kMain, ctl::Main::kForm, "Velloran Project Manager", "", true, true},
      // frames by their title, boxes by their text, a box left empty
      {forms::kMain, ctl::Main::frameSCNFileOptions, "SCN File Options", "", true, true},
      {forms::kMain, ctl::Main::mskHeading, "", "0.0", true, true},
      {forms::kMain, ctl::Main::txtProjectFilePath, "", "", true, true},
      // disabled and hidden at design time
      {forms::kMain, ctl::Main::btnProcess, "&Process", "", false, true},
      {forms::kMain, ctl::Main::btnTestEditPRJ, "Test", "", false, false},
      {forms::kMain, ctl::Main::fList, "", "", true, false},
      {forms::kMain, ctl::Main::vscrlAmbientColor, "", "", false, true},
      {forms::kAdvancedSettings, ctl::AdvancedSettings::chkShowDebugLists, "Show Debugging Lists On Main Panel", "",
       false, false},
      // a combo box shows its chosen item
      {forms::kObjectSoundOptions, ctl::ObjectSoundOptions::comboSoundForce2D, "", "F", true, true},
  };
  for (const Case& c : cases) {
    const ctl::ControlDesign& d = Design(c.form, c.control);
    EXPECT_STREQ(d.caption, c.caption) << c.form << "." << c.control;
    EXPECT_STREQ(d.text, c.text) << c.form << "." << c.control;
    EXPECT_EQ(d.enabled, c.enabled) << c.form << "." << c.control;
    EXPECT_EQ(d.visible, c.visible) << c.form << "." << c.control;
  }
}

TEST(FormControls, OptionalFilesRowsAgreeWithTheDialog) {
  for (const OptionalFileRow& row : kOptionalFileRows) {
    const ctl::ControlDesign& label = Design(forms::kOptionalFiles, row.label);
    const ctl::ControlDesign& combo = Design(forms::kOptionalFiles, row.combo);
    EXPECT_STREQ(label.caption, row.pattern) << row.label;
    EXPECT_STREQ(combo.text, row.defaultText) << row.combo;
    ASSERT_EQ(combo.items.size(), 2u) << row.combo;
    EXPECT_STREQ(combo.items[0], "Yes");
    EXPECT_STREQ(combo.items[1], "No");
    EXPECT_STREQ(combo.items[static_cast<size_t>(combo.listIndex)], row.defaultText) << row.combo;
  }
}

TEST(FormControls, GridAndTimersCarryTheirSizes) {
  const ctl::ControlDesign& grid = Design(forms::kRestoreBackUp, ctl::RestoreBackUp::MSFlexGrid1);
  EXPECT_EQ(grid.gridRows, 1);  // the header row
  EXPECT_EQ(grid.gridCols, 2);
  EXPECT_EQ(grid.widthTwips, 440 * 15);
  const ctl::ControlDesign& poll = Design(forms::kRunMakeCmp, ctl::RunMakeCmp::Timer1);
  const ctl::ControlDesign& limit = Design(forms::kRunMakeCmp, ctl::RunMakeCmp::Timer2);
  EXPECT_EQ(poll.interval, 1000);
  EXPECT_EQ(limit.interval, 45000);
  EXPECT_FALSE(poll.enabled);  // a window timer starts stopped
  EXPECT_FALSE(limit.enabled);
}

template <size_t N>
void ExpectTable(const char* form, const char* const (&table)[N][N]) {
  for (size_t a = 0; a < N; ++a)
    for (size_t b = 0; b < N; ++b) {
      EXPECT_EQ(std::string(table[a][b]), "lbl" + std::to_string(a) + std::to_string(b));
      Design(form, table[a][b]);  // throws when the form lacks it
    }
}

TEST(FormControls, CoordinateLabelsFormCompleteTables) {
  ExpectTable(forms::kView3X3CoordinateMap, ctl::View3X3CoordinateMap::lbl);
  ExpectTable(forms::kView5X5CoordinateMap, ctl::View5X5CoordinateMap::lbl);
  EXPECT_EQ(std::size(ctl::View3X3CoordinateMap::lbl), 4u);
  EXPECT_EQ(std::size(ctl::View5X5CoordinateMap::lbl), 6u);
}

}  // namespace
}  // namespace vpm
