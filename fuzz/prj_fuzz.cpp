// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the PRJ viewer and the PRJ edit on arbitrary PRJ files (see
// tests/support/ReaderFuzzCases.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ReaderFuzzCases.h"

namespace {

// Kept for the whole run (never destroyed, so the exit handler can still remove the folder).
const std::string& Folder() {
  static const std::string* folder = [] {
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto* f = new std::string((base / ("vpm-prj-fuzz-" + std::to_string(getpid()))).string());
    std::filesystem::create_directories(*f);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Folder(), ignored);
    });
    return f;
  }();
  return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string failure = vpm::test::RunPrjFuzzCase(data, size, Folder());
  if (!failure.empty()) {
    std::fprintf(stderr, "PRJ fuzz check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
