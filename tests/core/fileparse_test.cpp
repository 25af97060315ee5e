// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "ini/FileParse.h"

using namespace vpm;

TEST(FileParse, DriveFolderAndBaseName) {
  struct Case {
    std::string path, drive, folder, base;
  } cases[] = {
      {"C:\\Tracks\\Dune\\Dune.scn", "C:", "\\Tracks\\Dune", "Dune"},
      {"C:\\a.b\\track.old.prj", "C:", "\\a.b", "track"},
      {"C:\\Dune.scn", "C:", "", "Dune"},
      {"Dune.scn", "", "", "Dune"},
      {"\\Tracks\\Dune.scn", "", "\\Tracks", "Dune"},
      {"  Z:\\tmp\\x.ini  ", "  Z:", "\\tmp", "x"},
      {"C:\\Tracks\\", "C:", "\\Tracks", ""},
      {"C:", "C:", "", ""},
      {"noext", "", "", "noext"},
      {"", "", "", ""},
      {".hidden", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDrive(c.path), c.drive) << c.path;
    EXPECT_EQ(ParseDirectory(c.path), c.folder) << c.path;
    EXPECT_EQ(ParseBaseName(c.path), c.base) << c.path;
  }
}
