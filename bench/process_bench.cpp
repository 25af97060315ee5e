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

void WriteFile(const std::string& native, const std::string& bytes) {
  fs::create_directories(fs::path(native).parent_path());
  std::ofstream(native, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Fixed(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

std::string SoundKeys(const std::string& resource) {
  return "SoundResourceFile=" + resource + "\r\nSoundMaxDistance=150.0\r\nSoundMinDistance=10.0\r\nSoundLooping=T\r\n" +
         "SoundForce2D=F\r\n";
}

// The project Bench<models> in `folder` (native), and its editor's UserModels with the SLT files.
void WriteProject(const std::string& folder, const std::string& name, int models, const std::string& userModels,
                  bool withModelFiles) {
  fs::remove_all(folder);
  const int staticSounds = 300, objectSounds = 500;
  std::string statics;
  for (int i = 1; i <= staticSounds; ++i)
    statics += "[StaticSound" + std::to_string(i) + "]\r\nSoundType=Emitter\r\nPosition=" + std::to_string(1000 + i) +
               ".0,200.0," + std::to_string(900 + i) + ".0\r\n" + SoundKeys("static" + std::to_string(i % 40));
  std::string scn =
      "[SceneInfo]\r\nSceneName=\"" + name + "\"\r\nEventType=QUARRY\r\nVersion=1.00.157\r\n" +
      "[Environment]\r\nCubeFile=Terra01.cub\r\nTerrainFile=" + name + ".trn\r\n" +
      "[Fog]\r\nColorRGB=180,190,200\r\nStart=300.000000\r\nEnd=1500.000000\r\n" +
      "[Light1]\r\nType=Ambient\r\nColorRGB=96,96,96\r\n" +
      "[Light2]\r\nType=Directional\r\nColorRGB=255,240,200\r\nTargetPosition=1801.000000,199.000000,800.000000\r\n" +
      "[Sounds]\r\nCrowdPresent=T\r\nNumStaticSounds=" + std::to_string(staticSounds) + "\r\n" + statics +
      "[StaticModels]\r\nNumberOfStaticModels=" + std::to_string(models) + "\r\n";
  std::string sound = "[Sounds]\r\nNumStaticSounds=" + std::to_string(staticSounds) + "\r\n" + statics;
  const int every = models / objectSounds;
  for (int n = 1; n <= models; ++n) {
    const std::string slt = n % 5 == 0 ? "Shared.slt" : "Obj" + std::to_string(n) + ".slt";
    scn += "[Model" + std::to_string(n) + "]\r\nSLT=" + slt + "\r\nPosition=" + Fixed(1000 + (n * 37) % 1600) + "," +
           Fixed(195 + n % 11) + "," + Fixed(200 + (n * 53) % 1200) + "\r\nRotation=0.000000," + Fixed((n * 15) % 360) +
           ",0.000000\r\nScale=1.000000,1.000000,1.000000\r\nColorRGB=255,255,255\r\nAlpha=1.000000\r\n" +
           "CollisionType=Box\r\nShadowType=Static\r\nLODDistance=800.000000\r\nFlags=0x00000000\r\nGroup=Default\r\n";
    if (n % every == 0 && n / every <= objectSounds) {
      const std::string keys = SoundKeys("object" + std::to_string(n % 60));
      scn += keys;
      sound += "[Model" + std::to_string(n) + "]\r\n" + keys;
    }
    if (withModelFiles) WriteFile(userModels + "/" + slt, "[Materials]\r\nNumberOfMaterials=0\r\n");
  }
  WriteFile(folder + "/" + name + ".scn", scn);
  WriteFile(folder + "/" + name + "_Sound.ini", sound);
  const std::string root = *vpm::platform::ToWindows(folder);
  std::string ini = "[ResourceFiles]\r\nTotalFileSets=7\r\nRootPath=" + root + "\r\n";
  const char* const sets[] = {".scn", ".trn", ".tdf", ".wpt", ".pal", ".tga", "S.tga"};
  for (int i = 0; i < 7; ++i) ini += "FileSet_" + std::to_string(i + 1) + "=" + name + sets[i] + "\r\n";
  ini += "OutputFilename=" + name + ".dat\r\n";
  WriteFile(folder + "/" + name + ".ini", ini);
  WriteFile(folder + "/" + name + ".prj", vpm::SamplePRJBytes(name));
  WriteFile(folder + "/" + name + ".tdf", std::string(512, 'd'));
  WriteFile(folder + "/" + name + ".trn", std::string(1024, 't'));
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Our registry files: the game and the editor, and the settings (RunFileChecker as asked).
void Register(const std::string& gameWin, const std::string& editorWin, bool checker) {
  WriteFile(vpm::platform::MachineRegistryFile(),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Microsoft Games\\Motocross Madness 2]\r\n"
            "\"HardDriveRootPath\"=" +
                Quote(gameWin) +
                "\r\n\r\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Microsoft Games\\Motocross Madness 2 TrackEditor\\1.0]\r\n"
                "\"HardDriveRootPath\"=" +
                Quote(editorWin) + "\r\n");
  WriteFile(vpm::platform::UserRegistryFile(),
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velloran Project "
            "Manager\\Settings]\r\n"
            "\"RunFileChecker\"=" +
                Quote(checker ? "1" : "0") + "\r\n\"ViewChanges\"=\"0\"\r\n");
  vpm::platform::RegReload();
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
