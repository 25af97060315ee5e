// SPDX-License-Identifier: GPL-3.0-or-later
// The makecmp runner: the tool started on its job, its prompt answered, its log watched once a
// second, its window closed, completion reached, and the time limit when it never finishes. The
// timers run on the plain-value windows' clock; the tools are real programs (the stand-in, or a
// script that never finishes).
#include "processing/MakeCmpRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <thread>

#include "app/Pause.h"
#include "controls/Main.h"
#include "controls/RunMakeCmp.h"
#include "headless/ProcessCommand.h"
#include "ini/IniAccess.h"
#include "platform/FolderLock.h"
#include "platform/Process.h"
#include "platform/WinPath.h"
#include "platform/WindowsFolder.h"
#include "processing/TextureJob.h"
#include "support/OtherProcess.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"
#include "support/TextureFixture.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

using Strings = std::vector<std::string>;
constexpr const char* kIncomplete = "Errors found: VPM Processing Incomplete.  Please check your log file.";

// Waits (up to 5 s) for a task to end: a closed tool is reaped by the process layer's monitor.
bool Ends(platform::TaskId task) {
  for (int i = 0; i < 100 && platform::TaskRunning(task); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !platform::TaskRunning(task);
}

TEST(IsMakeCmpDone, OnlyALineThatBeginsWithTheCompletionTextCounts) {
  TempDir dir;
  AppState s;
  s.MakeCmpLogFull = dir.Win("makecmp.log");
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Processing Rock.tga\r\nDone processing 2 textures.\r\n", true},
      {"Done processing", true},
      {"a\nb\nDone processing\n", true},
      {"Processing Rock.tga\r\n  Done processing\r\n", false},
      {"done processing\r\n", false},
      {"DONE PROCESSING\r\n", false},
      {"Done process\r\n", false},
      {"Not Done processing\r\n", false},
      {"", false},
  };
  for (const auto& [text, done] : cases) {
    dir.Write("makecmp.log", text);
    EXPECT_EQ(IsMakeCmpDone(s), done) << text;
  }
  std::filesystem::remove(dir.Native("makecmp.log"));
  EXPECT_FALSE(IsMakeCmpDone(s)) << "a missing log";
}

TEST(CloseMakeCmpWindow, ClosesTheFirstWindowWhoseTitleBeginsWithTheToolsTitle) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"ColorMapper and TextureMap processor", true},
      {"ColorMapper and TextureMap processor 1.1 (VPM stand-in)", true},
      {"ColorMapper and TextureMap processo", false},
      {"colormapper and texturemap processor", false},
      {" ColorMapper and TextureMap processor", false},
  };
  for (const auto& [title, closes] : cases) {
    const platform::TaskId other = platform::StartTask("Z:\\bin\\sh", {"-c", "echo 'Some other window'; exec cat"});
    const platform::TaskId task = platform::StartTask("Z:\\bin\\sh", {"-c", "echo '" + title + "'; exec cat"});
    for (int i = 0; i < 100 && platform::TaskWindows().size() < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    AppState s;
    CloseMakeCmpWindow(s);
    EXPECT_EQ(s.MakeCmpWindowFound, closes) << title;
    if (closes) {
      EXPECT_TRUE(Ends(task)) << title;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_TRUE(platform::TaskRunning(task)) << title;
    }
    EXPECT_TRUE(platform::TaskRunning(other)) << "other windows are left alone";
    platform::CloseTask(task);
    platform::CloseTask(other);
    EXPECT_TRUE(Ends(task) && Ends(other));
  }
}

// A project whose two SLT models name three textures, and a session with the stand-in installed.
class TextureRun : public ::testing::Test {
 protected:
  TextureRun() : s(dir, {"RunFileChecker=0"}), p(dir) {
    test::WriteSlt(dir, "Editor/UserModels", "Rock", {"Stone.tga", "Moss.tga"});
    test::WriteSlt(dir, "Editor/UserModels", "Tree", {"Moss.tga", "Bark.tga"});
    int seed = 1;
    for (const char* t : {"Stone.tga", "Moss.tga", "Bark.tga"})
      dir.Write(std::string("Editor/UserModels/") + t, test::SmallTga(seed++, 16));
    prj = p.Write();
  }
  void Open() {
    ASSERT_TRUE(s.Open(prj));
    ASSERT_EQ(s.Main().Value(ctl::Main::chkProcessTextures), 1);
    s.messages.messages.clear();
  }
  ValueFormView& Runner() { return s.host.Form(forms::kRunMakeCmp); }
  // The tool disappears once the job has been prepared, before the runner starts it.
  void ToolGoesWithTheJob() {
    s.services->fault = [this](FileOp op, const std::string& path) {
      if (op == FileOp::Write && path.ends_with("VPM_UserModels.ini"))
        std::filesystem::remove(dir.Native("Program/makecmp.exe"));
      return 0;
    };
  }
  // Waits (up to 5 s) until the started tool has shown its window, as it has long done when its
  // log reports completion.
  bool ToolWindowShown() {
    for (int i = 0; i < 100; ++i) {
      for (const platform::TaskWindow& w : platform::TaskWindows())
        if (w.task == s.state.MakeCmpTaskID) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  TempDir dir;
  ProgramSession s;
  ProjectFixture p;
  std::string prj;
};

TEST_F(TextureRun, TheStandInBuildsTheTexturesAndTheRunCompletes) {
  s.InstallMakeCmp();
  dir.Write("Program/makecmp.log", "a log of an earlier start");
  Open();
  s.Process();
  EXPECT_FALSE(s.Main().Enabled(forms::kMain)) << "the main window waits for the tool";
  EXPECT_FALSE(Runner().Enabled(forms::kRunMakeCmp));
  EXPECT_EQ(Runner().Caption(ctl::RunMakeCmp::lblStatus), "Processing:\r\n" + s.state.UserModelsINIfull);
  EXPECT_FALSE(dir.Exists("Program/makecmp.log"));
  EXPECT_EQ(GetINIString("Defaults", "IniFileName", "makecmp.ini"), s.state.UserModelsINIfull);
  const platform::TaskId tool = s.state.MakeCmpTaskID;
  ASSERT_NE(tool, 0);
  s.RunTimers(100, 100);  // timer time as it passes

  EXPECT_EQ(s.Texts(), Strings{"VPM Processing Complete!"});
  EXPECT_TRUE(s.state.MakeCmpWindowFound);
  EXPECT_TRUE(Ends(tool)) << "the tool's window was closed";
  EXPECT_TRUE(s.Main().Enabled(forms::kMain));
  EXPECT_FALSE(Runner().Visible(forms::kRunMakeCmp));
  for (const char* result : {"Dune/Dune.pal", "Dune/Dune.cmp", "Dune/Dune.tex"})
    EXPECT_GT(dir.Read(result).size(), 0u) << result;
  const std::string log = p.Read("_Changes.txt");
  const size_t section = log.find("Data from Rainbow's makecmp.log file...\r\n");
  ASSERT_NE(section, std::string::npos) << log;
  EXPECT_NE(log.find("\r\nDone processing", section), std::string::npos) << log;
  for (const char* t : {"Stone.tga", "Moss.tga", "Bark.tga"}) EXPECT_NE(log.find(t, section), std::string::npos) << t;
}

TEST_F(TextureRun, AToolThatNeverFinishesFailsAtTheTimeLimitAndIsEnded) {
  s.TexturesWillFail();
  s.state.MakeCmpTimeLimit = 45000;
  Open();
  s.Process();
  const platform::TaskId tool = s.state.MakeCmpTaskID;
  ASSERT_TRUE(platform::TaskRunning(tool));
  s.host.AdvanceTime(44999);
  EXPECT_TRUE(s.Texts().empty()) << "44 polls found no completion line";
  s.host.AdvanceTime(1);
  EXPECT_EQ(s.Texts(), (Strings{kMakeCmpFailed, kIncomplete}));
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Critical);
  EXPECT_FALSE(s.host.TimersRunning());
  EXPECT_TRUE(Ends(tool)) << "a tool that was given up on does not linger";
  EXPECT_NE(p.Read("_Changes.txt").find(std::string("\r\n") + kMakeCmpFailed + "\r\n"), std::string::npos);
  EXPECT_FALSE(dir.Exists("Dune/Dune.pal"));
}

TEST_F(TextureRun, ACompletionLineWithLeadingBlanksDoesNotCountAndALateOneIsIgnored) {
  s.TexturesWillFail();
  Open();
  s.Process();
  dir.Write("Dune/Dune_ObjectTGA/makecmp.log", "Processing\r\n  Done processing\r\n");
  s.host.AdvanceTime(45000);
  EXPECT_EQ(s.Texts(), (Strings{kMakeCmpFailed, kIncomplete}));
  dir.Write("Dune/Dune_ObjectTGA/makecmp.log", "Done processing\r\n");
  s.host.AdvanceTime(5000);
  EXPECT_EQ(s.Texts(), (Strings{kMakeCmpFailed, kIncomplete})) << "the run has already failed";
}

TEST_F(TextureRun, TheCompletionLineEndsTheRunAtTheNextLookAtTheLog) {
  s.TexturesWillFail();
  Open();
  s.Process();
  const platform::TaskId tool = s.state.MakeCmpTaskID;
  ASSERT_TRUE(ToolWindowShown());
  s.host.AdvanceTime(3000);
  dir.Write("Dune/Dune_ObjectTGA/makecmp.log", "Done processing (0 textures)\r\n");
  s.host.AdvanceTime(kMakeCmpPollStep - 1);
  EXPECT_TRUE(s.Texts().empty());
  EXPECT_FALSE(platform::FolderLock::TryTake(p.FolderWin())) << "the run holds its folder while the tool works";
  s.host.AdvanceTime(1);
  EXPECT_EQ(s.Texts(), Strings{"VPM Processing Complete!"}) << "not a whole second later";
  EXPECT_TRUE(platform::FolderLock::TryTake(p.FolderWin())) << "and lets it go when it completes";
  EXPECT_TRUE(s.state.MakeCmpWindowFound);
  EXPECT_TRUE(s.state.TexturesProcessed);
  EXPECT_TRUE(Ends(tool));
}

// A log rewritten to the same length is still read within the second it was always read in.
TEST_F(TextureRun, ALogThatKeepsItsLengthIsStillReadOnceASecond) {
  s.TexturesWillFail();
  Open();
  s.Process();
  ASSERT_TRUE(ToolWindowShown());
  dir.Write("Dune/Dune_ObjectTGA/makecmp.log", "Processing: 0 of 0\r\n");
  s.host.AdvanceTime(kMakeCmpPollStep);
  dir.Write("Dune/Dune_ObjectTGA/makecmp.log", "Done processing...\r\n");
  s.host.AdvanceTime(kMakeCmpReadEvery);
  EXPECT_EQ(s.Texts(), Strings{"VPM Processing Complete!"});
}

// After the completion line the tool is asked to close: the copy-back waits for it to have ended,
// and no longer, and the job is handed over without a pause. Pauses pass as real time here.
TEST_F(TextureRun, TheRunGoesOnOnceTheToolHasEnded) {
  int paused = 0;
  s.services->pause = [&](int ms) {
    paused += ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  s.InstallMakeCmp();
  Open();
  s.Process();
  EXPECT_EQ(paused, 0) << "the job was on disk at once";
  const platform::TaskId tool = s.state.MakeCmpTaskID;
  s.RunTimers(kMakeCmpPollStep, kMakeCmpPollStep);
  EXPECT_EQ(s.Texts(), Strings{"VPM Processing Complete!"});
  EXPECT_FALSE(platform::TaskRunning(tool)) << "the results were copied after the tool had ended";
  EXPECT_LT(paused, 1000);
  EXPECT_GT(dir.Read("Dune/Dune.tex").size(), 0u);
}

TEST_F(TextureRun, WithoutTheToolsWindowNothingIsClosedAndTheRunCompletes) {
  s.InstallMakeCmp(dir.Write("untitled.sh", "#!/bin/sh\necho 'Some other window'\nexec cat >/dev/null\n"));
  Open();
  s.Process();
  const platform::TaskId tool = s.state.MakeCmpTaskID;
  ASSERT_TRUE(ToolWindowShown());
  std::vector<int> pauses;
  s.services->pause = [&](int ms) { pauses.push_back(ms); };
  dir.Write("Dune/Dune_ObjectTGA/makecmp.log", "Done processing\r\n");
  s.host.AdvanceTime(1000);
  EXPECT_EQ(s.Texts(), Strings{"VPM Processing Complete!"});
  EXPECT_EQ(std::accumulate(pauses.begin(), pauses.end(), 0), 1000)
      << "a tool that stays gets the second it always got";
  EXPECT_FALSE(s.state.MakeCmpWindowFound);
  EXPECT_TRUE(platform::TaskRunning(tool)) << "no window matched: nothing was closed";
  platform::CloseTask(tool);
  EXPECT_TRUE(Ends(tool));
}

TEST_F(TextureRun, AToolGoneAtTheStartIsReportedAndTheTimeLimitEndsTheRun) {
  s.InstallMakeCmp();
  Open();
  ToolGoesWithTheJob();
  s.Process();
  s.services->fault = nullptr;
  EXPECT_EQ(s.Texts(), Strings{kMakeCmpMissing});
  EXPECT_EQ(s.state.MakeCmpTaskID, 0);
  s.host.AdvanceTime(45000);
  EXPECT_EQ(s.Texts(), (Strings{kMakeCmpMissing, kMakeCmpFailed, kIncomplete}));
  for (const Message& m : s.messages.messages) EXPECT_EQ(m.icon, MsgIcon::Critical);
}

TEST_F(TextureRun, ATimeLimitReachedWhileTheMissingToolMessageIsOpenEndsThePolling) {
  s.InstallMakeCmp();
  Open();
  ToolGoesWithTheJob();
  // The user leaves the message open: the window timers go on meanwhile.
  s.messages.onMessage = [this](const Message& m) {
    if (m.text == kMakeCmpMissing) s.host.AdvanceTime(45000);
  };
  s.Process();
  s.services->fault = nullptr;
  EXPECT_EQ(s.Texts(), (Strings{kMakeCmpMissing, kMakeCmpFailed, kIncomplete}));
  EXPECT_FALSE(s.host.TimersRunning()) << "nothing is polled once the run has ended";
}

TEST_F(TextureRun, AMissingTextureStopsTheRunBeforeTheTool) {
  s.InstallMakeCmp();
  std::filesystem::remove(dir.Native("Editor/UserModels/Moss.tga"));
  Open();
  s.Process();
  EXPECT_EQ(s.Texts(),
            Strings{"Cannot find file:  " + s.UserModelsWin() + "\\Moss.tga  Please verify your SLT files."});
  EXPECT_EQ(s.state.MakeCmpTaskID, 0);
  EXPECT_FALSE(s.host.TimersRunning());
  EXPECT_TRUE(platform::TaskWindows().empty());
}

}  // namespace

namespace {

// makecmp takes its job from one file of the machine (makecmp.ini): while another run's compiler
// works, a run waits with its runner saying so and its time limit standing still, writes no job,
// starts no compiler, and then runs as usual.
TEST_F(TextureRun, ARunWaitsForTheCompilerOfAnotherRunAndThenRunsAsUsual) {
  s.InstallMakeCmp();
  Open();
  {
    test::LockHeldElsewhere other(platform::WindowsFolder());  // another run's compiler at work
    ASSERT_TRUE(other.Locked());
    s.Process();
    EXPECT_TRUE(Runner().Visible(forms::kRunMakeCmp));
    EXPECT_EQ(Runner().Caption(ctl::RunMakeCmp::lblStatus), kMakeCmpWaiting);
    s.host.AdvanceTime(120000);  // far past the time limit
    EXPECT_TRUE(s.Texts().empty()) << ::testing::PrintToString(s.Texts());
    EXPECT_EQ(s.state.MakeCmpTaskID, 0) << "no compiler started";
    EXPECT_NE(GetINIString("Defaults", "IniFileName", "makecmp.ini"), s.state.UserModelsINIfull)
        << "the job file is the other run's";
  }
  s.RunTimers(100, 100);
  EXPECT_EQ(s.Texts(), Strings{"VPM Processing Complete!"});
  for (const char* result : {"Dune/Dune.pal", "Dune/Dune.cmp", "Dune/Dune.tex"})
    EXPECT_GT(dir.Read(result).size(), 0u) << result;
}

// `vpm process` says on standard error that it waits, and then completes.
TEST_F(TextureRun, TheCommandSaysThatItWaitsForTheCompilerOfAnotherRun) {
  s.InstallMakeCmp();
  test::LockHeldElsewhere other(platform::WindowsFolder());
  ASSERT_TRUE(other.Locked());
  std::thread ends([&] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    other.Kill();
  });
  std::ostringstream out, err;
  const int code = RunProcessCommand({*platform::ToNative(prj)}, out, err);
  ends.join();
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_NE(
      err.str().find("vpm process: Waiting for the texture compiler: another project's textures are being made.\n"),
      std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "VPM Processing Complete!\n");
}

#ifdef VPM_EXE
// Two projects processed with textures at once by two `vpm process`: both complete, each with
// its own textures, and each compiler's log holds its own job once.
TEST_F(TextureRun, TwoCommandsAtOnceEachCompileTheirOwnTextures) {
  ProjectFixture second(dir, "Hill");
  const std::string secondPrj = second.Write();
  const std::string vpm = VPM_EXE;
  FILE* runs[2];
  for (int i = 0; i < 2; ++i) {
    const std::string project = *platform::ToNative(i == 0 ? prj : secondPrj);
    runs[i] = ::popen(("'" + vpm + "' process '" + project + "' 2>&1").c_str(), "r");
    ASSERT_NE(runs[i], nullptr);
  }
  for (FILE* run : runs) {
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;) output.append(buffer, n);
    EXPECT_EQ(::pclose(run), 0) << output;
  }
  for (const char* name : {"Dune", "Hill"}) {
    SCOPED_TRACE(name);
    const std::string folder = std::string(name) + "/";
    EXPECT_GT(dir.Read(folder + name + ".tex").size(), 0u);
    const std::string log = dir.Read(folder + name + "_Changes.txt");
    const size_t first = log.find("\r\nDone processing");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("\r\nDone processing", first + 1), std::string::npos) << "the job ran once: " << log;
  }
}
#endif

}  // namespace
