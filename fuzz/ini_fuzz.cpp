// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the INI engine: reads and writes arbitrary files through the profile
// functions and the IniStore, checking the engine's promises (see tests/support/IniFuzzCase.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/IniFuzzCase.h"

namespace {

// Kept for the whole run (never destroyed, so the exit handler can still remove the folder).
const std::string& Folder() {
  static const std::string* folder = [] {
    // Memory-backed when there is such a folder: every write is flushed to disk, which is slow.
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto* f = new std::string((base / ("vpm-ini-fuzz-" + std::to_string(getpid()))).string());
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
  std::string failure = vpm::test::RunIniFuzzCase(data, size, Folder());
  if (!failure.empty()) {
    std::fprintf(stderr, "INI fuzz check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
