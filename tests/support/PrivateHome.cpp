// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrivateHome.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vpm::test {

const char* EnsurePrivateHome() {
  static const std::string home = [] {
    if (const char* given = std::getenv("VPM_TEST_HOME")) return std::string(given);
    std::string tmpl = (std::filesystem::temp_directory_path() / "vpm-home-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    setenv("VPM_TEST_HOME", tmpl.c_str(), 1);
    setenv("HOME", tmpl.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmpl + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (tmpl + "/.local/share").c_str(), 1);
    setenv("WINEPREFIX", (tmpl + "/.wine").c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::getenv("VPM_TEST_HOME"), ec);
    });
    return tmpl;
  }();
  return home.c_str();
}

namespace {
// Before main(): the first thing any test process does.
const char* const kHome = EnsurePrivateHome();
}  // namespace

}  // namespace vpm::test
