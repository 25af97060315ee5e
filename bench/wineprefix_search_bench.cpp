// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the game's Wine prefix in a home with many prefixes: `prefixes` prefixes spread
// over the front ends' folders (~/Games, Bottles, PlayOnLinux, Steam's compatdata), each with a
// system.reg of about `kB` kilobytes laid out as Wine writes one (keys sorted: Software\Classes,
// the game's keys where the prefix has the game, then System), one prefix in ten holding the
// game. Reports the median search time, and against it one plain read of every system.reg in
// the same run (what reading the files whole would cost at the least). Files come from the page
// cache in both.
//   cmake --build build --target wineprefix_search_bench && build/bench/wineprefix_search_bench [prefixes] [kB] [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/Timing.h"
#include "platform/WinePrefixes.h"

namespace {

namespace fs = std::filesystem;

using vpm::bench::Median;
using vpm::bench::Seconds;

std::string SystemReg(int kB, bool game) {
  std::ostringstream s;
  s << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n";
  const size_t target = static_cast<size_t>(kB) * 1024;
  // About two thirds of a prefix's registry sorts before the game's keys (Classes), the rest after.
  for (int i = 0; s.tellp() < static_cast<std::streamoff>(target * 2 / 3); ++i)
    s << "\n[Software\\\\Classes\\\\CLSID\\\\{" << 10000000 + i << "-0000-0000-0000-000000000000}] 1700000000\n"
      << "#time=1d9f0b1c2d3e4f5\n@=\"Component " << i << "\"\n\"ThreadingModel\"=\"Both\"\n";
  if (game)
    s << "\n[Software\\\\Wow6432Node\\\\Microsoft\\\\Microsoft Games\\\\Motocross Madness 2] 1700000000\n"
      << "\"HardDriveRootPath\"=\"C:\\\\Games\\\\MCM2\"\n"
      << "\n[Software\\\\Wow6432Node\\\\Microsoft\\\\Microsoft Games\\\\Motocross Madness 2 TrackEditor\\\\1.0] "
         "1700000000\n"
      << "\"HardDriveRootPath\"=\"C:\\\\Games\\\\Editor\"\n";
  for (int i = 0; s.tellp() < static_cast<std::streamoff>(target); ++i)
    s << "\n[System\\\\CurrentControlSet\\\\Services\\\\Service" << i << "] 1700000000\n\"Start\"=dword:00000003\n";
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  const int prefixes = argc > 1 ? std::atoi(argv[1]) : 200;
  const int kB = argc > 2 ? std::atoi(argv[2]) : 1024;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  std::string tmpl = (fs::temp_directory_path() / "vpm-prefix-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  const std::string home = tmpl;
  const char* places[] = {"Games/", ".local/share/bottles/bottles/", ".PlayOnLinux/wineprefix/",
                          ".local/share/Steam/steamapps/compatdata/"};
  std::vector<std::string> regs;
  for (int i = 0; i < prefixes; ++i) {
    std::string prefix = home + "/" + places[i % 4] + "p" + std::to_string(i);
    if (i % 4 == 3) prefix += "/pfx";
    fs::create_directories(prefix + "/drive_c");
    regs.push_back(prefix + "/system.reg");
    std::ofstream(regs.back(), std::ios::binary) << SystemReg(kB, i % 10 == 0);
  }
  std::vector<double> search, plain;
  size_t found = 0;
  for (int r = 0; r < runs; ++r) {
    search.push_back(Seconds([&] { found = vpm::platform::SearchWinePrefixes(home).found.size(); }));
    plain.push_back(Seconds([&] {
      std::vector<char> buffer(1 << 16);
      for (const auto& reg : regs) {
        std::ifstream in(reg, std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        }
      }
    }));
  }
  std::error_code ec;
  fs::remove_all(home, ec);
  const double s = Median(search), p = Median(plain);
  std::printf(
      "%d prefixes of %d kB (%zu hold the game): search %.1f ms, plain read of every system.reg %.1f ms, "
      "ratio %.2f\n",
      prefixes, kB, found, s * 1000, p * 1000, s / p);
  return 0;
}
