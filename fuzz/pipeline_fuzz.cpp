// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for a whole `vpm process` run on a project made from the input, checked by the
// no-loss rule (see tests/support/ReaderFuzzCases.h and PipelineFuzzCase.cpp). The run's world (a
// registered game and editor) lies in a private home and a temporary folder of its own.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/PrivateHome.h"
#include "support/ReaderFuzzCases.h"
#include "support/TempDir.h"

namespace {

vpm::test::TempDir* gWorld = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vpm::test::EnsurePrivateHome();
  // Memory-backed when there is such a folder: a run writes and renames many small files.
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) setenv("TMPDIR", "/dev/shm", 1);
  gWorld = new vpm::test::TempDir;
  std::atexit([] { delete gWorld; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string failure = vpm::test::RunPipelineFuzzCase(data, size, *gWorld);
  if (!failure.empty()) {
    std::fprintf(stderr, "Processing fuzz check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
