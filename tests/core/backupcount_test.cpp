// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/BackUpCount.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controls/Main.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::ProjectSession;
using vpm::test::TempDir;

namespace {

TEST(GetNumberOfBackUps, CountsTheUnbrokenRunFromOne) {
  struct Case {
    std::vector<int> folders;
    int count, next;
  } cases[] = {{{}, 0, 1},     {{1}, 1, 2},       {{1, 3}, 1, 2},      {{2, 3}, 0, 1},
               {{1, 2}, 2, 3}, {{1, 2, 3}, 3, 3}, {{1, 2, 3, 4}, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.folders));
    TempDir dir;
    ProjectFixture p(dir);
    const std::string prj = p.Write();
    for (int k : c.folders) std::filesystem::create_directories(p.Native("_Bak" + std::to_string(k)));
    ProjectSession s;
    ASSERT_TRUE(s.Open(prj));
    EXPECT_EQ(s.state.BackUpCount, c.count);
    EXPECT_EQ(s.state.NextBackUp, c.next);
    EXPECT_EQ(s.Main().Caption(ctl::Main::lblBackUpTotal), std::to_string(c.count));
    EXPECT_TRUE(s.Main().Enabled(ctl::Main::lblBackUpTotal));
    EXPECT_TRUE(s.Main().Enabled(ctl::Main::lblNumberOfBackUps));
  }
}

TEST(GetNumberOfBackUps, AFileWithABackUpsNameIsNoBackUp) {
  TempDir dir;
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  dir.Write("Dune/Dune_Bak1", "not a folder");
  ProjectSession s;
  ASSERT_TRUE(s.Open(prj));
  EXPECT_EQ(s.state.BackUpCount, 0);
  EXPECT_EQ(s.state.NextBackUp, 1);
}

}  // namespace
