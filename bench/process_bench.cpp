// SPDX-License-Identifier: GPL-3.0-or-later
// Processing benchmark: projects of 1,000 and 4,000 static models (one SLT file shared by every
// fifth model, the others each with its own, 300 static sounds, 500 object sounds), processed as
// `vpm process` does with every option on and textures off. Reports, in one run:
//   - the Process click against copying the project's SCN, INI and Sound INI files once (the
//     program's own copy: a temporary file, a rename, the data on disk), wall and CPU time;
//   - the 4,000-model time against the 1,000-model time;
//   - the whole `vpm process` command (start-up and opening included), and the Process click
//     with the file checker on (it makes every numbered SLT copy, one file each);
//   - the whole command against `cp -r` of the project folder, alternating in each round (min and
//     median of the ratio per round), and the command's 4,000-model time against its 1,000-model
//     time.
// A plain timing program, not a Google Benchmark (each run needs a fresh project):
//   cmake --build build --target process_bench && build/bench/process_bench [--without-checker]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "common/BenchProject.h"
#include "headless/ProcessCommand.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "processing/Completion.h"
#include "runtime/Messages.h"
#include "shell/DemoInstallation.h"
#include "shell/FormDesign.h"
#include "shell/Startup.h"
#include "shell/ValueHost.h"

namespace {

namespace fs = std::filesystem;
using vpm::bench::Register;
using vpm::bench::WriteFile;
using vpm::bench::WriteProject;

struct Spent {
  double wall = 0, cpu = 0;
};

double CpuNow() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Spent Time(const std::function<void()>& fn) {
  const auto w0 = std::chrono::steady_clock::now();
  const double c0 = CpuNow();
  fn();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count(), CpuNow() - c0};
}

// The median of `runs` measurements, each with a fresh set-up outside the timing.
Spent Median(int runs, const std::function<void()>& setUp, const std::function<void()>& fn) {
  std::vector<Spent> all;
  for (int i = 0; i < runs; ++i) {
    setUp();
    all.push_back(Time(fn));
  }
  std::sort(all.begin(), all.end(), [](const Spent& a, const Spent& b) { return a.wall < b.wall; });
  Spent m = all[all.size() / 2];
  std::vector<double> cpus;
  for (const Spent& s : all) cpus.push_back(s.cpu);
  std::sort(cpus.begin(), cpus.end());
  m.cpu = cpus[cpus.size() / 2];
  return m;
}

const std::vector<std::string> kEveryOption = {
    "--no-textures", "--cube",      "Own.cub",      "--fog",       "10,20,30", "--ambient", "128",
    "--sun-color",   "250,200,150", "--sun",        "123.4,30",    "--crowd",  "on",        "--start-gate",
    "--30sec-man",   "--hidef",     "--update-prj", "--read-only", "ini,scn"};

// Everything up to the Process click, as the command does it; returns the session's host.
struct OpenProject {
  vpm::AppState state;
  vpm::ValueHost host;
  vpm::MessageRecorder messages;
  vpm::ScopedMessenger scoped{&messages};
  bool ok = false;
  explicit OpenProject(const std::string& prjWin) {
    vpm::DeclareDesignStates(host);
    host.Wire(state);
    vpm::Main(state, host);
    host.fileAnswers.push_back(prjWin);
    vpm::FormView& m = host.Form(vpm::forms::kMain);
    m.Click("btnBrowseProjectFile");
    m.SetValue("chkProcessTextures", 0);
    m.SetValue("chkAddCubeFile", 1);
    m.SetText("comboCubeFile", "Own.cub");
    for (const char* c : {"chkModifyFogColor", "chkModifyAmbientColor", "chkModifySunColor", "chkModifySunLocation",
                          "chkEnableCrowdSounds", "chkAddStartGate", "chkAdd30secMan", "chkHiDefTrack",
                          "chkUpdatePRJfile", "chkINIfileReadOnly", "chkSCNfileReadOnly"})
      m.SetValue(c, 1);
    m.SetText("mskColorRGB_Red", "10");
    m.SetText("mskAmbientColor", "128");
    m.SetText("mskSunColorRGB_Blue", "150");
    m.SetText("mskHeading", "123.4");
    m.SetText("mskPitch", "30");
    ok = m.Enabled("btnProcess");
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool withChecker = !(argc > 1 && std::string(argv[1]) == "--without-checker");
  const std::string base = (fs::temp_directory_path() / ("vpm-process-bench-" + std::to_string(::getpid()))).string();
  fs::create_directories(base);
  setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  setenv("HOME", (base + "/home").c_str(), 1);
  vpm::platform::RegReload();
  const std::string userModels = base + "/Editor/UserModels";
  fs::create_directories(userModels);
  fs::create_directories(base + "/Game");
  Register(*vpm::platform::ToWindows(base + "/Game"), *vpm::platform::ToWindows(base + "/Editor"), false);
  vpm::CurrentServices().showChangeLog = [](const std::string&, const std::string&) {};  // no editor opened

  const int runs = 3;
  std::printf("Processing benchmark (median of %d runs; wall and CPU seconds)\n\n", runs);
  std::printf("%-8s %-34s %10s %10s %12s %12s\n", "models", "measure", "wall s", "cpu s", "wall ratio", "cpu ratio");
  Spent click[2];
  const int sizes[] = {1000, 4000};
  for (int k = 0; k < 2; ++k) {
    const int models = sizes[k];
    const std::string name = "Bench" + std::to_string(models);
    const std::string folder = base + "/" + name;
    const std::string prjWin = *vpm::platform::ToWindows(folder) + "\\" + name + ".prj";
    auto fresh = [&] { WriteProject(folder, name, models, userModels, false); };
    fresh();
    const std::string win = *vpm::platform::ToWindows(folder);
    const Spent copy = Median(
        runs, [&] { fs::remove_all(base + "/copy"), fs::create_directories(base + "/copy"); },
        [&] {
          const std::string to = *vpm::platform::ToWindows(base + "/copy");
          for (const char* suffix : {".scn", ".ini", "_Sound.ini"})
            vpm::platform::CopyFile(win + "\\" + name + suffix, to + "\\" + name + suffix, true);
        });
    std::unique_ptr<OpenProject> session;
    click[k] = Median(
        runs,
        [&] {
          fresh();
          session.reset();
          session = std::make_unique<OpenProject>(prjWin);
        },
        [&] { session->host.Form(vpm::forms::kMain).Click("btnProcess"); });
    const bool complete = session->messages.Texts().back() == "VPM Processing Complete!";
    std::ostringstream out, err;
    const Spent command = Median(runs, fresh, [&] {
      std::vector<std::string> args = {folder + "/" + name + ".prj"};
      args.insert(args.end(), kEveryOption.begin(), kEveryOption.end());
      out.str(""), err.str("");
      vpm::RunProcessCommand(args, out, err);
    });
    const bool commandComplete = out.str() == "VPM Processing Complete!\n";
    std::printf("%-8d %-34s %10.4f %10.4f\n", models, "copy SCN, INI, Sound INI once", copy.wall, copy.cpu);
    std::printf("%-8d %-34s %10.4f %10.4f %11.1fx %11.1fx%s\n", models, "Process click (checker off)", click[k].wall,
                click[k].cpu, click[k].wall / copy.wall, click[k].cpu / copy.cpu, complete ? "" : "  (NOT COMPLETE)");
    std::printf("%-8d %-34s %10.4f %10.4f %11.1fx %11.1fx%s\n", models, "vpm process (start, open, process)",
                command.wall, command.cpu, command.wall / copy.wall, command.cpu / copy.cpu,
                commandComplete ? "" : "  (NOT COMPLETE)");
    if (!commandComplete) std::printf("%s", err.str().c_str());

    if (!withChecker) continue;
    // The file checker makes one numbered copy per SLT model the first time.
    Register(*vpm::platform::ToWindows(base + "/Game"), *vpm::platform::ToWindows(base + "/Editor"), true);
    const Spent checker = Median(
        1,
        [&] {
          fs::remove_all(userModels);
          WriteProject(folder, name, models, userModels, true);
          for (const char* f : {".pal", ".tga", "S.tga", ".wpt", ".cmp", ".tex"})
            WriteFile(folder + "/" + name + f, "x");
          WriteFile(folder + "/Own.cub", "x");
          session.reset();
          session = std::make_unique<OpenProject>(prjWin);
        },
        [&] { session->host.Form(vpm::forms::kMain).Click("btnProcess"); });
    std::printf("%-8d %-34s %10.4f %10.4f %11.1fx %11.1fx\n", models, "Process click (checker on, 1st)", checker.wall,
                checker.cpu, checker.wall / copy.wall, checker.cpu / copy.cpu);
    Register(*vpm::platform::ToWindows(base + "/Game"), *vpm::platform::ToWindows(base + "/Editor"), false);
    fs::remove_all(userModels);
    fs::create_directories(userModels);
  }
  std::printf("\n4,000 models against 1,000 (Process click): wall %.2fx, CPU %.2fx\n", click[1].wall / click[0].wall,
              click[1].cpu / click[0].cpu);

  // The whole command against `cp -r` of the project folder, side by side in each round.
  const int rounds = 5;
  std::printf("\nvpm process --no-textures (every option) against cp -r of the project folder, %d rounds\n", rounds);
  std::vector<double> commandWall[2];
  for (int k = 0; k < 2; ++k) {
    const int models = sizes[k];
    const std::string name = "Bench" + std::to_string(models);
    const std::string folder = base + "/" + name, copyTo = base + "/cp-copy";
    std::vector<double> overCp, cpMs;
    for (int r = 0; r < rounds; ++r) {
      WriteProject(folder, name, models, userModels, false);
      fs::remove_all(copyTo);
      const Spent cp = Time([&] { (void)std::system(("cp -r '" + folder + "' '" + copyTo + "'").c_str()); });
      WriteProject(folder, name, models, userModels, false);
      std::ostringstream out, err;
      const Spent command = Time([&] {
        std::vector<std::string> args = {folder + "/" + name + ".prj"};
        args.insert(args.end(), kEveryOption.begin(), kEveryOption.end());
        vpm::RunProcessCommand(args, out, err);
      });
      if (out.str() != "VPM Processing Complete!\n") std::printf("  (NOT COMPLETE) %s", err.str().c_str());
      overCp.push_back(command.wall / cp.wall);
      cpMs.push_back(cp.wall * 1e3);
      commandWall[k].push_back(command.wall);
    }
    std::sort(overCp.begin(), overCp.end());
    std::sort(cpMs.begin(), cpMs.end());
    std::sort(commandWall[k].begin(), commandWall[k].end());
    std::printf("%-8d command / cp -r (wall)             min %8.1fx  median %8.1fx   (cp -r median %.1f ms)\n", models,
                overCp.front(), overCp[overCp.size() / 2], cpMs[cpMs.size() / 2]);
  }
  std::printf("4,000 models against 1,000 (whole command, wall)   min %.2fx  median %.2fx\n",
              commandWall[1].front() / commandWall[0].front(),
              commandWall[1][commandWall[1].size() / 2] / commandWall[0][commandWall[0].size() / 2]);
  fs::remove_all(base);
  return 0;
}
