// SPDX-License-Identifier: GPL-3.0-or-later
#include "prj/ReadPRJ.h"

#include <gtest/gtest.h>

#include "controls/Main.h"
#include "controls/ReadPRJ.h"
#include "runtime/Messages.h"
#include "shell/DemoInstallation.h"
#include "shell/ValueFormView.h"
#include "shell/ValueHost.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;

namespace {

void Put(std::string& bytes, size_t offset, const std::string& text) {
  bytes.replace(offset, text.size(), text);
}

std::vector<std::string> Lines(const ValueFormView& f) {
  std::vector<std::string> out;
  for (int i = 0; i < f.ListCount(ctl::ReadPRJ::List1); ++i) out.push_back(f.ListItem(ctl::ReadPRJ::List1, i));
  return out;
}

const std::vector<std::string> kDuneLines = {
    "Project Name   = Dune",
    "Track Name     = Demo Track",
    "Author         = Velloran Project Manager demo",
    "Disp Map       = Dune_disp.tga",
    "Disp Map Per.  = Dune_dispS.tga",
    "Strength       = 1.5",
    "Smooth Dist.   = 4",
    "Texture        = Dune.tga",
    "Texture Per.   = DuneS.tga",
    "Sky Cube       = Terra01.cub",
    "Numb of Trees  = 12",
    "Amb Brightness = 128",
    "Sun Heading    = 45",
    "Sun Pitch      = 30",
    "Sun Color      = 255,240,200",
    "Fog Color      = 180,190,200",
};

class ReadPRJTest : public ::testing::Test {
 protected:
  void SetUp() override { s.PRJfileFull = dir.Win("Dune.prj"); }
  void Run(const std::string& bytes) {
    dir.Write("Dune.prj", bytes);
    ReadPRJ(s, view);
  }
  TempDir dir;
  AppState s;
  ValueFormView view{forms::kReadPRJ};
  MessageRecorder messages;
  ScopedMessenger scoped{&messages};
};

TEST_F(ReadPRJTest, ListsTheSixteenFieldsInTheirOrder) {
  Run(SamplePRJBytes("Dune"));
  EXPECT_EQ(Lines(view), kDuneLines);
  EXPECT_TRUE(messages.messages.empty());
  for (const auto& line : Lines(view)) EXPECT_EQ(line.substr(14, 3), " = ") << line;  // 17-character labels
}

TEST_F(ReadPRJTest, AFieldWithoutNulShowsWhole) {
  std::string bytes = SamplePRJBytes("Dune");
  const std::string author(128, 'A');
  Put(bytes, 270, author);
  const std::string cube(38, 'c');
  Put(bytes, 1286, cube);
  Put(bytes, 1613, "359.9");
  Run(bytes);
  EXPECT_EQ(view.ListItem(ctl::ReadPRJ::List1, 2), "Author         = " + author);
  EXPECT_EQ(view.ListItem(ctl::ReadPRJ::List1, 9), "Sky Cube       = " + cube);
  EXPECT_EQ(view.ListItem(ctl::ReadPRJ::List1, 12), "Sun Heading    = 359.9");
}

TEST_F(ReadPRJTest, ColourComponentsAreRoundedLeadingNumbers) {
  struct Case {
    std::string stored;  // four bytes
    std::string shown;
  };
  const Case cases[] = {
      {std::string("12\0\0", 4), "12"},
      {std::string(4, '\0'), "0"},
      {"12.5", "12"},
      {"13.5", "14"},
      {"abc ", "0"},
      {" 7x ", "7"},
      {"0255", "255"},
  };
  for (const Case& c : cases) {
    std::string bytes = SamplePRJBytes("Dune");
    Put(bytes, 1623, c.stored);  // sun red
    Put(bytes, 1560, c.stored);  // fog blue
    Run(bytes);
    EXPECT_EQ(view.ListItem(ctl::ReadPRJ::List1, 14), "Sun Color      = " + c.shown + ",240,200") << c.stored;
    EXPECT_EQ(view.ListItem(ctl::ReadPRJ::List1, 15), "Fog Color      = 180,190," + c.shown) << c.stored;
  }
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReadPRJTest, AShortFileKeepsTheLinesBeforeTheFirstFieldThatDoesNotFit) {
  struct Case {
    size_t size;
    size_t lines;
  };
  // The fields in viewer order end at 138, 270, 398, 2813, 3073, ...: 3073 is the last end.
  const Case cases[] = {{0, 0}, {137, 0}, {398, 3}, {2812, 3}, {2813, 4}, {3000, 4}, {3072, 4}, {3073, 16}};
  for (const Case& c : cases) {
    messages.messages.clear();
    Run(SamplePRJBytes("Dune").substr(0, c.size));
    const auto lines = Lines(view);
    EXPECT_EQ(lines, std::vector<std::string>(kDuneLines.begin(), kDuneLines.begin() + c.lines)) << c.size;
    if (c.lines == 16) {
      EXPECT_TRUE(messages.messages.empty());
      continue;
    }
    ASSERT_EQ(messages.messages.size(), 1u) << c.size;
    EXPECT_EQ(messages.messages[0].text, "Unexpected error in ReadPRJ \n\n 62 - Input past end of file");
    EXPECT_EQ(messages.messages[0].buttons, MsgButtons::OK);
    EXPECT_FALSE(messages.messages[0].title.has_value());
  }
}

TEST_F(ReadPRJTest, AMissingFileClearsTheListAndSaysSo) {
  view.AddItem(ctl::ReadPRJ::List1, "left from last time");
  s.ProcessingError = false;
  ReadPRJ(s, view);
  EXPECT_EQ(view.ListCount(ctl::ReadPRJ::List1), 0);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unexpected error in ReadPRJ \n\n 53 - File not found"});
  EXPECT_FALSE(s.ProcessingError);
}

TEST(ReadPRJViewer, TheButtonShowsTheCurrentFileEachTimeAndCloseHidesIt) {
  TempDir dir;
  ProjectFixture p(dir);
  ProjectSession session;
  ASSERT_TRUE(session.Open(p.Write()));
  ValueFormView& viewer = session.host.Form(forms::kReadPRJ);
  bool visibleWhileShown = false;
  session.host.onShow[forms::kReadPRJ] = [&](ValueFormView& f) {
    visibleWhileShown = f.Visible(forms::kReadPRJ);
    f.Click(ctl::ReadPRJ::btnClose);
    EXPECT_FALSE(f.Visible(forms::kReadPRJ));
  };
  session.Main().Click(ctl::Main::btnViewPRJdata);
  EXPECT_TRUE(visibleWhileShown);
  EXPECT_EQ(session.host.shown, std::vector<std::string>{forms::kReadPRJ});
  ASSERT_EQ(viewer.ListCount(ctl::ReadPRJ::List1), 16);
  EXPECT_EQ(viewer.ListItem(ctl::ReadPRJ::List1, 0), "Project Name   = Dune");

  std::string bytes = p.Read(".prj");
  bytes.replace(142, 9, "New Name\0", 9);
  dir.Write("Dune/Dune.prj", bytes);
  session.Main().Click(ctl::Main::btnViewPRJdata);
  ASSERT_EQ(viewer.ListCount(ctl::ReadPRJ::List1), 16);
  EXPECT_EQ(viewer.ListItem(ctl::ReadPRJ::List1, 1), "Track Name     = New Name");
  EXPECT_TRUE(session.Texts().empty()) << ::testing::PrintToString(session.Texts());
}

TEST(ReadPRJViewer, IsShownAfterAFailureWithTheLinesReadSoFar) {
  TempDir dir;
  ProjectFixture p(dir);
  p.PrjBytes(SamplePRJBytes("Dune").substr(0, 3000));
  ProjectSession session;
  ASSERT_TRUE(session.Open(p.Write()));
  session.Main().Click(ctl::Main::btnViewPRJdata);
  EXPECT_EQ(session.host.shown, std::vector<std::string>{forms::kReadPRJ});
  EXPECT_EQ(session.host.Form(forms::kReadPRJ).ListCount(ctl::ReadPRJ::List1), 4);
  EXPECT_EQ(session.Texts(), std::vector<std::string>{"Unexpected error in ReadPRJ \n\n 62 - Input past end of file"});
  EXPECT_FALSE(session.state.ProcessingError);
}

}  // namespace
