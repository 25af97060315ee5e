// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up builds the file checker's list of the game's own files. A test binary of its own, so
// that nothing has loaded the list before start-up runs.
#include <gtest/gtest.h>

#include "app/AppState.h"
#include "checker/InternalFiles.h"
#include "runtime/Messages.h"
#include "shell/Startup.h"
#include "shell/ValueHost.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::TempDir;

TEST(CheckerStartup, StartUpLoadsTheInternalFiles) {
  TempDir dir;
  dir.Write("Game/MCM2.exe", "");
  dir.Write("Editor/UserModels/Rock.slt", "");
  test::RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
  test::WriteUserRegistry({});
  AppState state;
  ValueHost host;
  host.Wire(state);
  MessageRecorder recorder;
  ScopedMessenger scoped{&recorder};

  ASSERT_TRUE(InternalFiles().empty());
  Main(state, host);
  ASSERT_FALSE(host.ShuttingDown()) << ::testing::PrintToString(recorder.Texts());
  EXPECT_EQ(InternalFiles().size(), 126u);
  EXPECT_TRUE(IsInternalFile("C:\\Game\\honda.SLT"));

  test::WriteMachineRegistry({});
  test::WriteUserRegistry({});
}
