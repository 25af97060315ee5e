// SPDX-License-Identifier: GPL-3.0-or-later
// Replays the seed inputs of the PRJ, TGA and processing fuzz targets and every input that once
// made one of them fail (fuzz/corpus/<kind>, fuzz/regressions/<target>).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ini/IniStore.h"
#include "support/ReaderFuzzCases.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Case = std::function<std::string(const uint8_t*, size_t)>;

// Runs every kept input of the folders; returns how many there were.
int Replay(std::initializer_list<const char*> folders, const Case& run) {
  const fs::path fuzz = fs::path(VPM_SOURCE_ROOT) / "fuzz";
  int replayed = 0;
  for (const char* folder : folders) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fuzz / folder, ec)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      const std::string input = bytes.str();
      EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(input.data()), input.size()), "") << entry.path();
      vpm::FlushIniWrites();
      ++replayed;
    }
  }
  return replayed;
}

TEST(ReaderFuzzRegression, PrjInputsPassEveryCheck) {
  vpm::test::TempDir dir;
  EXPECT_GT(Replay({"corpus/prj", "regressions/prj_fuzz"},
                   [&](const uint8_t* d, size_t n) { return vpm::test::RunPrjFuzzCase(d, n, dir.Native()); }),
            0);
}

TEST(ReaderFuzzRegression, TgaInputsPassEveryCheck) {
  EXPECT_GT(Replay({"corpus/tga", "regressions/tga_fuzz"}, vpm::test::RunTgaFuzzCase), 0);
}

TEST(ReaderFuzzRegression, ProcessingInputsKeepEveryKey) {
  vpm::test::TempDir world;
  EXPECT_GT(Replay({"corpus/pipeline", "regressions/pipeline_fuzz"},
                   [&](const uint8_t* d, size_t n) { return vpm::test::RunPipelineFuzzCase(d, n, world); }),
            0);
}

}  // namespace
