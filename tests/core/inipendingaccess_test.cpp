#include <gtest/gtest.h>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

using namespace vpm;

namespace {

// A file above the store's write threshold, so writes to it are collected in memory.
std::string LargeScene() {
  std::string text;
  for (int i = 1; text.size() < 70000; ++i)
    text += "[Model" + std::to_string(i) + "]\r\nSLT=Rock.slt\r\nPosition=1.0,2.0,3.0\r\n";
  return text;
}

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
