// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the INI fuzz target's seed inputs and every input that once made it fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ini/IniStore.h"
#include "support/IniFuzzCase.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(IniFuzzRegression, KeptInputsPassEveryCheck) {
  const fs::path fuzz = fs::path(VPM_SOURCE_ROOT) / "fuzz";
  vpm::test::TempDir dir;
  int replayed = 0;
  for (const char* folder : {"corpus/ini", "regressions/ini_fuzz"}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fuzz / folder, ec)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      const std::string input = bytes.str();
      EXPECT_EQ(vpm::test::RunIniFuzzCase(reinterpret_cast<const uint8_t*>(input.data()), input.size(), dir.Native()),
                "")
          << entry.path();
      vpm::FlushIniWrites();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no inputs found under " << fuzz;
}
