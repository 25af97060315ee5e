// SPDX-License-Identifier: GPL-3.0-or-later
// The coordinate maps of the static sound editor: corner captions worked out from the scene's
// terrain scale, the messages for missing values and failures, which map the button opens, and the
// list of the scene's static models.
#include "maps/CoordinateMaps.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/StaticSoundOptions.h"
#include "controls/View3X3CoordinateMap.h"
#include "controls/View5X5CoordinateMap.h"
#include "maps/TileCorners.h"
#include "project/EventTypes.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "shell/ValueHost.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

const char* const kNoWidth = "Cannot determine TerrainWidth value from project files.  Using default...";
const char* const kNoScale = "Cannot determine TerrainWidthScale value from project files.  Using default...";

// A scene with both terrain values present (scale as given; nullptr leaves the scale out).
class MapFixture : public ::testing::Test {
 protected:
  void Scene(int eventType, const char* scale, bool withWidth = true) {
    ProjectFixture p(dir);
    if (withWidth) p.Scn("Environment", "TerrainWidth", "3");
    if (scale) p.Scn("Environment", "TerrainWidthScale", scale);
    p.Write();
    state.SCNfileFull = p.Win(".scn");
    state.EventType = eventType;
  }
  vpm::ValueFormView& Map3() { return host.Form(vpm::forms::kView3X3CoordinateMap); }
  vpm::ValueFormView& Map5() { return host.Form(vpm::forms::kView5X5CoordinateMap); }

  TempDir dir;
  vpm::AppState state;
  vpm::ValueHost host;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
};

struct CornerCase {
  int eventType;
  const char* scale;  // nullptr: the scene has no TerrainWidthScale
  const char* label;
  const char* caption;
};

class CornerCaptions : public MapFixture, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerCaptions, LabelReadsTheCornerCoordinates) {
  const CornerCase& c = GetParam();
  Scene(c.eventType, c.scale);
  if (c.eventType == vpm::kEventNational)
    vpm::UpdateNatCoordinateMap(state, Map5());
  else
    vpm::Update3X3CoordinateMap(state, Map3());
  vpm::ValueFormView& map = c.eventType == vpm::kEventNational ? Map5() : Map3();
  EXPECT_EQ(map.Caption(c.label), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, CornerCaptions,
    ::testing::Values(
        CornerCase{vpm::kEventSupercross, "3", vpm::ctl::View5X5CoordinateMap::lbl33, "(2304,2304)"},
        CornerCase{vpm::kEventSupercross, "3", vpm::ctl::View5X5CoordinateMap::lbl12, "(768,1536)"},
        CornerCase{vpm::kEventSupercross, "3", vpm::ctl::View5X5CoordinateMap::lbl00, "(0,0)"},
        CornerCase{vpm::kEventBaja, "4.5", vpm::ctl::View5X5CoordinateMap::lbl33, "(6912,6912)"},
        CornerCase{vpm::kEventQuarry, "4.5", vpm::ctl::View5X5CoordinateMap::lbl21, "(4608,2304)"},
        CornerCase{vpm::kEventEnduro, "1", vpm::ctl::View5X5CoordinateMap::lbl03, "(0,1536)"},
        CornerCase{vpm::kEventNational, "3", vpm::ctl::View5X5CoordinateMap::lbl55, "(3840,3840)"},
        CornerCase{vpm::kEventNational, "3", vpm::ctl::View5X5CoordinateMap::lbl50, "(3840,0)"},
        CornerCase{vpm::kEventNational, "3", vpm::ctl::View5X5CoordinateMap::lbl24, "(1536,3072)"},
        // Scale 2.5: exact products.
        CornerCase{vpm::kEventSupercross, "2.5", vpm::ctl::View5X5CoordinateMap::lbl10, "(640,0)"},
        CornerCase{vpm::kEventSupercross, "2.5", vpm::ctl::View5X5CoordinateMap::lbl20, "(1280,0)"},
        CornerCase{vpm::kEventSupercross, "2.5", vpm::ctl::View5X5CoordinateMap::lbl30, "(1920,0)"},
        // 768.5 and 2305.5 go to the even neighbour; R(2) = 1537 is its own product, not 2 x 768.
        CornerCase{vpm::kEventSupercross, "3.001953125", vpm::ctl::View5X5CoordinateMap::lbl10, "(768,0)"},
        CornerCase{vpm::kEventSupercross, "3.001953125", vpm::ctl::View5X5CoordinateMap::lbl02, "(0,1537)"},
        CornerCase{vpm::kEventSupercross, "3.001953125", vpm::ctl::View5X5CoordinateMap::lbl33, "(2306,2306)"},
        // 3842.5 and 768.5 both go down to the even neighbour.
        CornerCase{vpm::kEventNational, "3.001953125", vpm::ctl::View5X5CoordinateMap::lbl51, "(3842,768)"},
        // No scale in the scene: the event type's default.
        CornerCase{vpm::kEventSupercross, nullptr, vpm::ctl::View5X5CoordinateMap::lbl10, "(768,0)"},
        CornerCase{vpm::kEventQuarry, nullptr, vpm::ctl::View5X5CoordinateMap::lbl10, "(2304,0)"},
        CornerCase{vpm::kEventBaja, nullptr, vpm::ctl::View5X5CoordinateMap::lbl33, "(6912,6912)"},
        CornerCase{vpm::kEventEnduro, nullptr, vpm::ctl::View5X5CoordinateMap::lbl22, "(4608,4608)"},
        CornerCase{vpm::kEventNational, nullptr, vpm::ctl::View5X5CoordinateMap::lbl11, "(768,768)"},
        // A scale that is not a number counts as 0; a leading number counts as itself.
        CornerCase{vpm::kEventSupercross, "abc", vpm::ctl::View5X5CoordinateMap::lbl33, "(0,0)"},
        CornerCase{vpm::kEventNational, "wide", vpm::ctl::View5X5CoordinateMap::lbl55, "(0,0)"},
        CornerCase{vpm::kEventSupercross, "3abc", vpm::ctl::View5X5CoordinateMap::lbl11, "(768,768)"},
        CornerCase{vpm::kEventSupercross, "-1", vpm::ctl::View5X5CoordinateMap::lbl12, "(-256,-512)"}));

TEST_F(MapFixture, NationalMapSetsAllThirtySixCaptions) {
  Scene(vpm::kEventNational, "3");
  vpm::UpdateNatCoordinateMap(state, Map5());
  const char* const r[] = {"0", "768", "1536", "2304", "3072", "3840"};
  for (int a = 0; a <= 5; ++a)
    for (int b = 0; b <= 5; ++b) {
      const std::string label = vpm::ctl::View5X5CoordinateMap::lbl[a][b];
      EXPECT_EQ(Map5().Caption(label), std::string("(") + r[a] + "," + r[b] + ")") << label;
    }
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
}

TEST_F(MapFixture, ThreeByThreeMapSetsAllSixteenCaptionsAndNoMore) {
  Scene(vpm::kEventBaja, "4.5");
  // The window has no lbl44: a caption set past the sixteen labels would throw.
  EXPECT_THROW(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl44), std::logic_error);
  vpm::Update3X3CoordinateMap(state, Map3());
  const char* const r[] = {"0", "2304", "4608", "6912"};
  for (int a = 0; a <= 3; ++a)
    for (int b = 0; b <= 3; ++b) {
      const std::string label = vpm::ctl::View3X3CoordinateMap::lbl[a][b];
      EXPECT_EQ(Map3().Caption(label), std::string("(") + r[a] + "," + r[b] + ")") << label;
    }
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MapFixture, MissingWidthIsReportedAndTheMapComputedFromTheScale) {
  Scene(vpm::kEventSupercross, "2.5", /*withWidth=*/false);
  vpm::Update3X3CoordinateMap(state, Map3());
  ASSERT_EQ(messages.messages.size(), 1u);
  const vpm::Message& m = messages.messages[0];
  EXPECT_EQ(m.text, kNoWidth);
  EXPECT_EQ(m.buttons, vpm::MsgButtons::OK);
  EXPECT_EQ(m.icon, vpm::MsgIcon::None);
  EXPECT_FALSE(m.title.has_value());
  EXPECT_EQ(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl33), "(1920,1920)");
}

TEST_F(MapFixture, MissingWidthAndScaleAreReportedInOrder) {
  Scene(vpm::kEventNational, nullptr, /*withWidth=*/false);
  vpm::UpdateNatCoordinateMap(state, Map5());
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{kNoWidth, kNoScale}));
  for (const vpm::Message& m : messages.messages) {
    EXPECT_EQ(m.icon, vpm::MsgIcon::None);
    EXPECT_FALSE(m.title.has_value());
  }
  EXPECT_EQ(Map5().Caption(vpm::ctl::View5X5CoordinateMap::lbl55), "(3840,3840)");
}

TEST_F(MapFixture, MissingScaleAloneIsReported) {
  Scene(vpm::kEventQuarry, nullptr);
  vpm::Update3X3CoordinateMap(state, Map3());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kNoScale});
}

TEST_F(MapFixture, EmptyScaleValueCountsAsMissing) {
  Scene(vpm::kEventSupercross, "");
  vpm::Update3X3CoordinateMap(state, Map3());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kNoScale});
  EXPECT_EQ(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl30), "(2304,0)");
}

TEST_F(MapFixture, CornerTooLargeEndsTheUpdateWithTheUnexpectedErrorMessage) {
  Scene(vpm::kEventSupercross, "1E10");
  for (const char* l : {vpm::ctl::View5X5CoordinateMap::lbl00, vpm::ctl::View5X5CoordinateMap::lbl01,
                        vpm::ctl::View5X5CoordinateMap::lbl33})
    Map3().SetCaption(l, "before");
  vpm::Update3X3CoordinateMap(state, Map3());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Unexpected error in Update3X3CoordinateMap: Overflow ( 6)");
  EXPECT_EQ(messages.messages[0].icon, vpm::MsgIcon::None);
  EXPECT_FALSE(messages.messages[0].title.has_value());
  // The first label was set before the failing corner; the others keep what they had.
  EXPECT_EQ(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl00), "(0,0)");
  EXPECT_EQ(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl01), "before");
  EXPECT_EQ(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl33), "before");
}

TEST_F(MapFixture, NationalMapNamesItsOwnProcedureInTheErrorMessage) {
  Scene(vpm::kEventNational, "-1E10");
  vpm::UpdateNatCoordinateMap(state, Map5());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unexpected error in UpdateNatCoordinateMap: Overflow ( 6)"});
}

TEST(TileCorners, EachCornerIsItsOwnRoundedProduct) {
  EXPECT_EQ(vpm::CornerCoordinate(256, 3.001953125, 1), 768);   // 768.5
  EXPECT_EQ(vpm::CornerCoordinate(256, 3.001953125, 2), 1537);  // 1537
  EXPECT_EQ(vpm::CornerCoordinate(256, 3.001953125, 3), 2306);  // 2305.5
  EXPECT_EQ(vpm::CornerCoordinate(512, 0.0029296875, 1), 2);    // 1.5
  EXPECT_EQ(vpm::CornerCoordinate(512, 0.0048828125, 1), 2);    // 2.5
  EXPECT_EQ(vpm::CornerCoordinate(256, 1E300, 0), 0);
  EXPECT_THROW(vpm::CornerCoordinate(256, 1E7, 1), vpm::RuntimeError);
}

TEST(TileCorners, BasesAndDefaultScalesByEventType) {
  EXPECT_EQ(vpm::TileBase3X3(vpm::kEventSupercross).base, 256.0);
  EXPECT_EQ(vpm::TileBase3X3(vpm::kEventSupercross).defaultScale, 3.0);
  for (int type : {vpm::kEventQuarry, vpm::kEventBaja, vpm::kEventEnduro}) {
    EXPECT_EQ(vpm::TileBase3X3(type).base, 512.0) << type;
    EXPECT_EQ(vpm::TileBase3X3(type).defaultScale, 4.5) << type;
  }
  EXPECT_EQ(vpm::TileBase5X5().base, 256.0);
  EXPECT_EQ(vpm::TileBase5X5().defaultScale, 3.0);
  EXPECT_EQ(vpm::TerrainScale("", 4.5), 4.5);
  EXPECT_EQ(vpm::TerrainScale(" 2.5 ", 4.5), 2.5);
  EXPECT_EQ(vpm::TerrainScale("x", 4.5), 0.0);
}

// Which map the static sound editor's button opens, and that the captions are fresh when it shows.
struct ButtonCase {
  int eventType;
  const char* shownForm;  // nullptr: nothing is shown
};

class MapButton : public MapFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MapButton, OpensTheMapOfTheEventType) {
  const ButtonCase& c = GetParam();
  Scene(c.eventType, "2");
  std::string cornerWhenShown;
  host.onShow[vpm::forms::kView3X3CoordinateMap] = [&](vpm::ValueFormView& f) {
    cornerWhenShown = f.Caption(vpm::ctl::View3X3CoordinateMap::lbl33);
  };
  host.onShow[vpm::forms::kView5X5CoordinateMap] = [&](vpm::ValueFormView& f) {
    cornerWhenShown = f.Caption(vpm::ctl::View5X5CoordinateMap::lbl55);
  };
  vpm::ViewCoordinateMapClicked(state, host);
  if (!c.shownForm) {
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl33), "");
    EXPECT_EQ(Map5().Caption(vpm::ctl::View5X5CoordinateMap::lbl55), "");
    EXPECT_TRUE(messages.Texts().empty());
    return;
  }
  EXPECT_EQ(host.shown, std::vector<std::string>{c.shownForm});
  const bool national = c.eventType == vpm::kEventNational;
  const bool supercross = c.eventType == vpm::kEventSupercross;
  EXPECT_EQ(cornerWhenShown, national ? "(2560,2560)" : supercross ? "(1536,1536)" : "(3072,3072)");
}

INSTANTIATE_TEST_SUITE_P(EventTypes, MapButton,
                         ::testing::Values(ButtonCase{vpm::kEventUnknown, nullptr},
                                           ButtonCase{vpm::kEventSupercross, vpm::forms::kView3X3CoordinateMap},
                                           ButtonCase{vpm::kEventNational, vpm::forms::kView5X5CoordinateMap},
                                           ButtonCase{vpm::kEventQuarry, vpm::forms::kView3X3CoordinateMap},
                                           ButtonCase{vpm::kEventBaja, vpm::forms::kView3X3CoordinateMap},
                                           ButtonCase{vpm::kEventEnduro, vpm::forms::kView3X3CoordinateMap},
                                           ButtonCase{6, nullptr}, ButtonCase{-1, nullptr}));

TEST_F(MapFixture, EveryPressRereadsTheScale) {
  Scene(vpm::kEventSupercross, "3");
  vpm::ViewCoordinateMapClicked(state, host);
  EXPECT_EQ(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl11), "(768,768)");
  ProjectFixture p(dir);
  p.Scn("Environment", "TerrainWidth", "3").Scn("Environment", "TerrainWidthScale", "2").Write();
  vpm::ViewCoordinateMapClicked(state, host);
  EXPECT_EQ(Map3().Caption(vpm::ctl::View5X5CoordinateMap::lbl11), "(512,512)");
  EXPECT_EQ(host.shown.size(), 2u);
}

TEST(CoordinateMapsSession, OpenedSupercrossAndNationalProjectsShowTheirMaps) {
  TempDir dir;
  for (const char* event : {"SUPERCROSS", "NATIONAL"}) {
    vpm::test::ProjectSession session;
    ProjectFixture p(dir, std::string("Track") + event);
    p.Event(event).Scn("Environment", "TerrainWidth", "3").Scn("Environment", "TerrainWidthScale", "3");
    ASSERT_TRUE(session.Open(p.Write())) << ::testing::PrintToString(session.Texts());
    vpm::ViewCoordinateMapClicked(session.state, session.host);
    const bool national = std::string(event) == "NATIONAL";
    ASSERT_EQ(session.host.shown.size(), 1u);
    EXPECT_EQ(session.host.shown[0], national ? vpm::forms::kView5X5CoordinateMap : vpm::forms::kView3X3CoordinateMap);
    EXPECT_EQ(session.host.Form(session.host.shown[0])
                  .Caption(national ? vpm::ctl::View5X5CoordinateMap::lbl55 : vpm::ctl::View3X3CoordinateMap::lbl33),
              national ? "(3840,3840)" : "(2304,2304)");
  }
}

// The list of static models.
class ModelPositions : public MapFixture {};

TEST_F(ModelPositions, ListsEveryStaticModelWithItsNumber) {
  ProjectFixture p(dir);
  p.Models(4, "Rock.slt,Tree.slt,Hay.x");
  p.Write();
  state.SCNfileFull = p.Win(".scn");
  state.NumberOfStaticModels = 4;
  vpm::ValueFormView& editor = host.Form(vpm::forms::kStaticSoundOptions);
  editor.AddItem(vpm::ctl::StaticSoundOptions::comboViewModelPositions, "9: Old.slt");
  editor.SetText(vpm::ctl::StaticSoundOptions::comboViewModelPositions, "9: Old.slt");
  vpm::LoadViewModelPositions(state, host);
  std::vector<std::string> items;
  for (int i = 0; i < editor.ListCount(vpm::ctl::StaticSoundOptions::comboViewModelPositions); ++i)
    items.push_back(editor.ListItem(vpm::ctl::StaticSoundOptions::comboViewModelPositions, i));
  EXPECT_EQ(items, (std::vector<std::string>{"1: Rock.slt", "2: Tree.slt", "3: Hay.x", "4: Rock.slt"}));
  EXPECT_EQ(editor.Text(vpm::ctl::StaticSoundOptions::comboViewModelPositions), "");
  EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
}

TEST_F(ModelPositions, NoModelsLeaveTheListEmptyAndAModelWithoutSLTShowsItsNumber) {
  ProjectFixture p(dir);
  p.Models(2);
  p.ScnDoc().Remove("Model2", "SLT");
  p.Write();
  state.SCNfileFull = p.Win(".scn");
  vpm::ValueFormView& editor = host.Form(vpm::forms::kStaticSoundOptions);
  editor.AddItem(vpm::ctl::StaticSoundOptions::comboViewModelPositions, "1: Old.slt");
  state.NumberOfStaticModels = 0;
  vpm::LoadViewModelPositions(state, host);
  EXPECT_EQ(editor.ListCount(vpm::ctl::StaticSoundOptions::comboViewModelPositions), 0);
  state.NumberOfStaticModels = 2;
  vpm::LoadViewModelPositions(state, host);
  ASSERT_EQ(editor.ListCount(vpm::ctl::StaticSoundOptions::comboViewModelPositions), 2);
  EXPECT_EQ(editor.ListItem(vpm::ctl::StaticSoundOptions::comboViewModelPositions, 1), "2: ");
}

// A window whose combo box refuses its third item, as a failing control would.
class FailingCombo : public vpm::ValueFormView {
 public:
  FailingCombo() : ValueFormView(vpm::forms::kStaticSoundOptions) {}
  void AddItem(const std::string& c, const std::string& item) override {
    if (ListCount(c) == 2) throw vpm::RuntimeError(vpm::kErrOverflow);
    vpm::ValueFormView::AddItem(c, item);
  }
};

class FailingEditorHost : public vpm::ValueHost {
 public:
  vpm::ValueFormView& Form(const std::string& name) override {
    return name == vpm::forms::kStaticSoundOptions ? editor : vpm::ValueHost::Form(name);
  }
  FailingCombo editor;
};

TEST_F(ModelPositions, AnUnexpectedErrorIsReportedAndTheItemsAddedStay) {
  ProjectFixture p(dir);
  p.Models(5);
  p.Write();
  state.SCNfileFull = p.Win(".scn");
  state.NumberOfStaticModels = 5;
  FailingEditorHost failing;
  vpm::LoadViewModelPositions(state, failing);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unexpected error in LoadViewModelPositions: Overflow ( 6)"});
  EXPECT_EQ(messages.messages[0].icon, vpm::MsgIcon::None);
  EXPECT_FALSE(messages.messages[0].title.has_value());
  EXPECT_EQ(failing.editor.ListCount(vpm::ctl::StaticSoundOptions::comboViewModelPositions), 2);
}

}  // namespace
