// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "support/IniDoc.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::LargeScene;

namespace {

TEST(IniPendingAccess, EveryPlatformLookAtTheFileSeesTheCollectedChanges) {
  test::TempDir dir;
  dir.Write("Dune.scn", LargeScene());
  const std::string scn = dir.Win("Dune.scn");
  struct Look {
    const char* name;
    std::function<std::string()> read;
  } looks[] = {
      {"ReadFile", [&] { return platform::ReadFile(scn); }},
      {"CopyFile", [&] { platform::CopyFile(scn, dir.Win("copy.scn")); return dir.Read("copy.scn"); }},
      {"RenameFile", [&] { platform::RenameFile(scn, dir.Win("moved.scn")); std::string t = dir.Read("moved.scn");
                           platform::RenameFile(dir.Win("moved.scn"), scn); return t; }},
      {"FileLen", [&] { return std::to_string(platform::FileLen(scn)) + "|" + platform::ReadFile(scn); }},
  };
  int round = 0;
  for (const auto& look : looks) {
    const std::string value = "Changed" + std::to_string(++round) + ".slt";
    ASSERT_TRUE(WriteINIString("Model3", "SLT", value, scn)) << look.name;
    std::string seen = look.read();
    EXPECT_NE(seen.find("SLT=" + value), std::string::npos) << look.name << " saw the file without the change";
  }
  EXPECT_TRUE(FlushIniWrites());
}

}  // namespace
