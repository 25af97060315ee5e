// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowCommandLine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "controls/Main.h"
#include "opening/OpenNamedProject.h"
#include "platform/ArgumentPath.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

using Action = WindowCommandLine::Action;

TEST(WindowCommandLine, ReadsFilesHelpVersionAndTheToolkitsOwnOptions) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string project;
    std::vector<std::string> toolkit;
    std::string prefix = "";
  };
  const std::vector<Case> cases = {
      {{}, Action::Run, "", {"vpm"}},
      {{"Dune.prj"}, Action::Run, "Dune.prj", {"vpm"}},
      {{"Z:\\home\\ann\\Dune.prj"}, Action::Run, "Z:\\home\\ann\\Dune.prj", {"vpm"}},
      {{"--help"}, Action::Help, "", {"vpm"}},
      {{"Dune.prj", "-h"}, Action::Help, "Dune.prj", {"vpm"}},
      {{"--version"}, Action::Version, "", {"vpm"}},
      {{"-platform", "offscreen", "Dune.prj"}, Action::Run, "Dune.prj", {"vpm", "-platform", "offscreen"}},
      {{"-style=fusion", "-reverse"}, Action::Run, "", {"vpm", "-style=fusion", "-reverse"}},
      {{"--", "-odd.prj"}, Action::Run, "-odd.prj", {"vpm"}},
      {{"--bogus"}, Action::Usage, "", {"vpm"}},
      {{"-x"}, Action::Usage, "", {"vpm"}},
      {{"-platform"}, Action::Usage, "", {"vpm", "-platform"}},
      {{"a.prj", "b.prj"}, Action::Usage, "a.prj", {"vpm"}},
      {{""}, Action::Usage, "", {"vpm"}},
      {{"--prefix", "/home/ann/Games/mcm2", "Dune.prj"}, Action::Run, "Dune.prj", {"vpm"}, "/home/ann/Games/mcm2"},
      {{"Dune.prj", "--prefix=/p"}, Action::Run, "Dune.prj", {"vpm"}, "/p"},
      {{"--prefix"}, Action::Usage, "", {"vpm"}},
      {{"--prefix="}, Action::Usage, "", {"vpm"}},
  };
  for (const Case& c : cases) {
    const WindowCommandLine cl = ParseWindowCommandLine("vpm", c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.project, c.project);
    EXPECT_EQ(cl.toolkitArgs, c.toolkit);
    EXPECT_EQ(cl.winePrefix, c.prefix);
    EXPECT_EQ(cl.action == Action::Usage, !cl.error.empty()) << cl.error;
  }
}

TEST(ArgumentPath, TakesNativeAndWindowsPathsOfAnExistingFile) {
  TempDir dir;
  dir.Write("Tracks\\Dune\\Dune.prj", "x");
  const std::string win = dir.Win("Tracks\\Dune\\Dune.prj");
  std::string forward = win;
  for (char& c : forward)
    if (c == '\\') c = '/';
  forward[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(forward[0])));
  std::string otherCase = win;
  otherCase.replace(otherCase.size() - 8, 8, "DUNE.PRJ");

  for (const std::string& given : {dir.Native("Tracks/Dune/Dune.prj"), dir.Native("Tracks/Dune/../Dune/Dune.prj"), win,
                                   forward, otherCase}) {
    const platform::ArgumentPath r = platform::ResolveArgumentPath(given);
    EXPECT_EQ(r.problem, platform::ArgumentProblem::None) << given;
    EXPECT_EQ(r.winPath.value_or("<none>"), win) << given;
  }
}

TEST(ArgumentPath, SaysWhyAFileCannotBeUsed) {
  TempDir dir;
  dir.Write("Dune\\Dune.prj", "x");
  dir.Write("Dune\\Locked.prj", "x");
  ::chmod(dir.Native("Dune/Locked.prj").c_str(), 0);
  struct Case {
    std::string given;
    platform::ArgumentProblem problem;
  };
  const std::vector<Case> cases = {
      {dir.Native("Dune/Missing.prj"), platform::ArgumentProblem::Missing},
      {dir.Win("Dune\\Missing.prj"), platform::ArgumentProblem::Missing},
      {"", platform::ArgumentProblem::Missing},
      {dir.Native("Dune"), platform::ArgumentProblem::NotAFile},
      {"Q:\\Tracks\\Dune.prj", platform::ArgumentProblem::NoDrive},
  };
  for (const Case& c : cases) {
    const platform::ArgumentPath r = platform::ResolveArgumentPath(c.given);
    EXPECT_EQ(r.problem, c.problem) << c.given;
    EXPECT_FALSE(r.winPath) << c.given;
  }
  if (::geteuid() != 0) {  // the superuser reads any file
    EXPECT_EQ(platform::ResolveArgumentPath(dir.Native("Dune/Locked.prj")).problem,
              platform::ArgumentProblem::Unreadable);
  }
}

TEST(OpenNamedProject, OpensTheFileTheBrowseButtonsWay) {
  TempDir dir;
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  ProgramSession s(dir);
  OpenNamedProject(s.state, s.host, p.Native(".prj"));
  EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
  EXPECT_TRUE(s.Main().Enabled(ctl::Main::btnProcess));
  EXPECT_EQ(s.Main().Text(ctl::Main::txtProjectFilePath), prj);
  EXPECT_EQ(s.state.DefaultDir, p.FolderWin());
  EXPECT_EQ(s.state.ProjectName, "Dune");
  EXPECT_TRUE(s.host.fileAnswers.empty());
}

TEST(OpenNamedProject, RefusesWhatTheBrowseButtonRefuses) {
  TempDir dir;
  ProjectFixture p(dir);
  p.Without(".scn");
  p.Write();
  ProgramSession s(dir);
  OpenNamedProject(s.state, s.host, p.Native(".prj"));
  ASSERT_FALSE(s.Texts().empty());
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnProcess));

  ProgramSession direct(dir);
  direct.Open(p.FolderWin() + "\\Dune.prj");
  EXPECT_EQ(s.Texts(), direct.Texts());
}

TEST(OpenNamedProject, AMissingFileIsReportedAndNothingChanges) {
  TempDir dir;
  ProgramSession s(dir);
  const std::string before = s.state.DefaultDir;
  OpenNamedProject(s.state, s.host, dir.Native("Nowhere/Dune.prj"));
  ASSERT_EQ(s.messages.messages.size(), 1u);
  EXPECT_EQ(s.messages.messages[0].text,
            "Cannot open the project file " + dir.Native("Nowhere/Dune.prj") + "\n\nThe file does not exist.");
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_FALSE(s.Main().Enabled(ctl::Main::btnProcess));
  EXPECT_EQ(s.state.DefaultDir, before);
}

}  // namespace
