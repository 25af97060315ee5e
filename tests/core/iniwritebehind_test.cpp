// SPDX-License-Identifier: GPL-3.0-or-later
// The write-behind of large INI files from the outside: changes collected for a file reach the
// disk when the process ends, when the program ends through ShutDown, before a folder batch copies
// the file and before an outside program starts (it may read the file). The reads and copies of
// the file layer itself are covered by inipendingaccess_test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "app/ShutDown.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FolderBatch.h"
#include "platform/Process.h"
#include "platform/WinPath.h"
#include "support/IniDoc.h"
#include "support/ProgramSession.h"
#include "support/TaskTitle.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::LargeScene;

namespace {

bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

// First in this file: the child is forked before any test here has started a program (and with
// it the task monitor's thread).
TEST(IniWriteBehind, ChangesStillCollectedWhenTheProcessExitsReachTheDisk) {
  test::TempDir dir;
  dir.Write("Dune.scn", LargeScene());
  const std::string scn = dir.Win("Dune.scn");
  ASSERT_TRUE(FlushIniWrites());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool collected = WriteINIString("Model3", "SLT", "AtExit.slt", scn) && IniStore().PendingDirty;
    std::exit(collected ? 0 : 3);  // an ordinary end of the process: no flush called
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the change was not collected";
  EXPECT_TRUE(HasLine(dir.Read("Dune.scn"), "SLT=AtExit.slt"));
  EXPECT_TRUE(dir.Exists("Dune.BVD")) << "written out through the rewrite that keeps the backup";
}

TEST(IniWriteBehind, ShutDownWritesTheCollectedChangesBeforeTheProgramEnds) {
  test::TempDir dir;
  test::ProgramSession session(dir);
  dir.Write("Dune.scn", LargeScene());
  ASSERT_TRUE(WriteINIString("Model3", "SLT", "Closing.slt", dir.Win("Dune.scn")));
  ASSERT_TRUE(IniStore().PendingDirty);
  ShutDown(session.state, session.host);
  EXPECT_FALSE(IniStore().PendingDirty);
  EXPECT_TRUE(HasLine(dir.Read("Dune.scn"), "SLT=Closing.slt")) << "read natively, past the platform layer";
}

TEST(IniWriteBehind, TheCopiesOfAFolderBatchCarryTheCollectedChanges) {
  test::TempDir dir;
  dir.Write("Dune/Dune.scn", LargeScene());
  dir.Write("Backup/keep.txt", "");
  ASSERT_TRUE(WriteINIString("Model3", "SLT", "Copied.slt", dir.Win("Dune\\Dune.scn")));
  ASSERT_TRUE(IniStore().PendingDirty);
  const std::vector<int> results =
      platform::CopyFileToNewNames(dir.Win("Dune\\Dune.scn"), dir.Win("Backup"), {"Dune.scn", "Dune2.scn"});
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
  EXPECT_TRUE(HasLine(dir.Read("Backup/Dune.scn"), "SLT=Copied.slt"));
  EXPECT_TRUE(HasLine(dir.Read("Backup/Dune2.scn"), "SLT=Copied.slt"));
  EXPECT_FALSE(IniStore().PendingDirty);
}

TEST(IniWriteBehind, AProgramStartedWhileChangesAreCollectedReadsThem) {
  test::TempDir dir;
  dir.Write("Dune.scn", LargeScene());
  // Prints how many lines of the scene hold the change as its window title, then waits to be closed.
  const std::string script =
      dir.Write("show.sh", "#!/bin/sh\ngrep -c -a '^SLT=Started.slt' \"$1\"\nexec cat >/dev/null\n");
  chmod(script.c_str(), 0755);
  ASSERT_TRUE(WriteINIString("Model3", "SLT", "Started.slt", dir.Win("Dune.scn")));
  ASSERT_TRUE(IniStore().PendingDirty);
  const platform::TaskId task = platform::StartTask(dir.Win("show.sh"), {dir.Native("Dune.scn")});
  EXPECT_EQ(test::TitleThenClose(task), "1");
}

}  // namespace
