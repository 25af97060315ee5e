// SPDX-License-Identifier: GPL-3.0-or-later
// Backup benchmark: a project folder of 2,000 files holding 200 MB in all, backed up through the
// BackUp Project dialog's OK button (progress shown, the window's events taken), against a plain
// `cp -r` of the same files, in the same run and on the same disk. Both copies read from the
// page cache and neither flushes to the disk file by file. Reports the median of the runs and the
// ratio; also the rotating fourth backup (the oldest dropped, two folders renamed).
//   cmake --build build --target backup_bench && build/bench/backup_bench [files] [MB] [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "common/Timing.h"
#include "platform/WinPath.h"
#include "runtime/Messages.h"
#include "shell/Events.h"
#include "shell/ValueHost.h"

namespace {

namespace fs = std::filesystem;

using vpm::bench::Median;
using vpm::bench::Seconds;

// `files` files of random bytes, `totalMB` in all, with a few project-like names among them.
void MakeProject(const fs::path& folder, int files, int totalMB) {
  fs::create_directories(folder);
  std::mt19937 rng(7);
  const size_t size = static_cast<size_t>(totalMB) * 1024 * 1024 / static_cast<size_t>(files);
  std::string bytes(size, '\0');
  for (int i = 0; i < files; ++i) {
    for (auto& b : bytes) b = static_cast<char>(rng());
    const std::string name = i == 0   ? "Bench.prj"
                             : i == 1 ? "Bench.scn"
                             : i == 2 ? "Bench.ini"
                                      : "Texture" + std::to_string(i) + ".tga";
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int totalMB = argc > 2 ? std::atoi(argv[2]) : 200;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  const fs::path root = fs::temp_directory_path() / ("vpm-backup-bench-" + std::to_string(::getpid()));
  const fs::path project = root / "Bench";
  MakeProject(project, files, totalMB);

  vpm::AppState state;
  vpm::ValueHost host;
  host.Wire(state);
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped(&messages);
  state.ProjectName = "Bench";
  state.ProjectFolder = *vpm::platform::ToWindows(project.string());
  state.BackUpBaseName = state.ProjectFolder + "\\Bench_Bak";
  host.onShow[vpm::forms::kBackUpProject] = [](vpm::ValueFormView& f) { f.Click("OKButton"); };
  auto backUp = [&] { host.Form(vpm::forms::kMain).Click("btnBackUpProject"); };

  std::vector<double> cp, first, rotating;
  for (int r = 0; r < runs; ++r) {
    fs::remove_all(root / "cp");
    for (int k = 1; k <= 3; ++k) fs::remove_all(project / ("Bench_Bak" + std::to_string(k)));
    const std::string command = "cp -r '" + project.string() + "' '" + (root / "cp").string() + "'";
    cp.push_back(Seconds([&] {
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cp failed\n");
    }));
    first.push_back(Seconds(backUp));
    backUp();
    backUp();
    rotating.push_back(Seconds(backUp));
  }
  const double c = Median(cp), b = Median(first), rot = Median(rotating);
  std::printf("%d files, %d MB, median of %d runs, folder %s\n", files, totalMB, runs, root.c_str());
  std::printf("cp -r                         %8.3f s\n", c);
  std::printf("backup (first, to _Bak1)      %8.3f s   %.2f x cp -r\n", b, b / c);
  std::printf("backup (fourth, rotating)     %8.3f s   %.2f x cp -r\n", rot, rot / c);
  std::printf("DoEvents calls in all backups %d; messages %zu\n", host.doEventsCalls, messages.messages.size());
  for (const auto& m : messages.Texts()) std::printf("  message: %s\n", m.c_str());
  fs::remove_all(root);
  return messages.messages.empty() ? 0 : 1;
}
