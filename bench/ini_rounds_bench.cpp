// SPDX-License-Identifier: GPL-3.0-or-later
// INI engine figures against their baselines, measured side by side in alternating rounds; each
// prints the ratio per round as min and median (never passes or fails on time):
//   cmake --build build-release --target ini_rounds_bench && build-release/bench/ini_rounds_bench [rounds]
// - profile reads: 10,000 cached reads of a 60 KB / 300-section file, µs per read (CPU), outside
//   and inside an operation scope (platform/FileCheckScope.h), and against Wine's kernel32 on the
//   same file when `wine` and a mingw compiler are installed (a small C program reading through
//   GetPrivateProfileStringA, built with mingw and run under Wine in a private prefix; skipped
//   with a message otherwise);
// - GetINIString on that file through the profile functions, against the same call checking the
//   file twice per read as it used to (a stamp, then the profile function's own check);
// - IniStore reads: 10,000 key reads of a 3.5 MB file against one plain read of it, outside and
//   inside an operation scope;
// - IniStore writes: 10,000 collected writes and their flush against one plain copy of the file
//   (temporary file, sync, rename).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileCheckScope.h"
#include "platform/FileStamp.h"
#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "platform/Profile.h"
#include "platform/WinPath.h"

namespace {

namespace fs = std::filesystem;

double Cpu() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double Wall() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Spent {
  double wall = 0, cpu = 0;
};
template <typename Fn>
Spent Time(Fn&& fn) {
  const double w = Wall(), c = Cpu();
  fn();
  return {Wall() - w, Cpu() - c};
}

void Report(const char* name, std::vector<double> ratios, const char* unit = "x") {
  std::sort(ratios.begin(), ratios.end());
  std::printf("%-58s min %9.3f%s  median %9.3f%s  (%zu rounds)\n", name, ratios.front(), unit,
              ratios[ratios.size() / 2], unit, ratios.size());
}

std::string SceneText(int sections, int keys) {
  std::string s = "[SceneInfo]\r\nName=Bench\r\nSkyCube=sky01\r\n\r\n";
  for (int i = 0; i < sections; ++i) {
    s += "[Model" + std::to_string(i) + "]\r\n";
    for (int k = 0; k < keys; ++k)
      s += "Key" + std::to_string(k) + "=" + std::to_string(i * 31 + k) + ",12.500000,-3.250000,0.000000\r\n";
    s += "\r\n";
  }
  return s;
}

// GetINIString as it was when it checked the file twice per read: a stamp for the length and
// version, then the profile function's own check (the profile-function branch only).
std::string GetINIStringCheckingTwice(const std::string& section, const std::string& key, const std::string& file) {
  const std::string path = vpm::platform::ProfilePath(file);
  vpm::FlushPendingWritesFor(path);
  const auto stamp = vpm::platform::StampFile(path);
  if (!stamp || vpm::ReadsThroughStore(stamp->size)) return "";
  char buffer[256];
  const uint32_t n =
      vpm::platform::GetPrivateProfileStringA(section.c_str(), key.c_str(), "NotFound", buffer, 255, path.c_str());
  std::string value(buffer, n);
  return value == "NotFound" ? std::string() : value;
}

// The Windows side of the Wine comparison: `reads` reads of the names the benchmark reads, made
// before timing, timed with QueryPerformanceCounter; prints the microseconds per read and the
// total length read.
const char* const kWineReader = R"(#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const char* file = argv[1];
  const int reads = atoi(argv[2]);
  char (*sections)[16] = malloc(sizeof *sections * reads);
  char (*keys)[8] = malloc(sizeof *keys * reads);
  char buffer[256];
  unsigned long total = 0;
  LARGE_INTEGER frequency, start, end;
  for (int i = 0; i < reads; ++i) {
    sprintf(sections[i], "Model%d", (i * 7919) % 300);
    sprintf(keys[i], "Key%d", i % 8);
  }
  GetPrivateProfileStringA("SceneInfo", "Name", "", buffer, 255, file);
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (int i = 0; i < reads; ++i)
    total += GetPrivateProfileStringA(sections[i], keys[i], "NotFound", buffer, 255, file);
  QueryPerformanceCounter(&end);
  printf("%.6f %lu\n", (double)(end.QuadPart - start.QuadPart) * 1e6 / (double)frequency.QuadPart / reads, total);
  return 0;
}
)";

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, p)) out += line;
    pclose(p);
  }
  return out;
}

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Builds the Windows reader in folder and prepares a Wine prefix there; returns the command that
// runs it on the native file (reached through Wine's Z: drive) with the number of reads as its
// last argument, or "" with the reason in `why`; `stopServer` ends the prefix's wineserver.
std::string PrepareWineReader(const std::string& folder, const std::string& nativeFile, std::string& why,
                              std::string& stopServer) {
  const char* compiler = Installed("x86_64-w64-mingw32-gcc") ? "x86_64-w64-mingw32-gcc"
                         : Installed("i686-w64-mingw32-gcc") ? "i686-w64-mingw32-gcc"
                                                             : nullptr;
  const char* wine = Installed("wine") ? "wine" : Installed("wine64") ? "wine64" : nullptr;
  if (!compiler || !wine) {
    why = "skipped: needs wine (or wine64) and a mingw compiler (x86_64-w64-mingw32-gcc)";
    return "";
  }
  const std::string source = folder + "/reader.c", exe = folder + "/reader.exe";
  vpm::platform::WriteFileAtomic(*vpm::platform::ToWindows(source), kWineReader);
  if (std::system((std::string(compiler) + " -O2 -o '" + exe + "' '" + source + "' >/dev/null 2>&1").c_str()) != 0) {
    why = std::string("skipped: ") + compiler + " could not build the reader";
    return "";
  }
  std::string zPath = "Z:" + nativeFile;
  std::replace(zPath.begin(), zPath.end(), '/', '\\');
  const std::string prefix = "WINEPREFIX='" + folder + "/prefix' WINEDEBUG=-all ";
  const std::string command = prefix + wine + " '" + exe + "' '" + zPath + "' ";
  // Ends the prefix's wineserver after each run, so that it takes no time from our side's reads.
  stopServer = Installed("wineserver") ? prefix + "wineserver -k >/dev/null 2>&1" : "";
  // The first start in a new prefix sets it up: untimed, as is a warm-up run.
  const bool ran = !Shell(command + "100 2>/dev/null").empty();
  if (!stopServer.empty()) std::system(stopServer.c_str());
  if (!ran) {
    why = std::string("skipped: the reader did not run under ") + wine;
    return "";
  }
  return command;
}

std::string ModelOf(int i, int sections) {
  return "Model" + std::to_string((i * 7919) % sections);
}
std::string KeyOf(int i) {
  return "Key" + std::to_string(i % 8);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const std::string native = (fs::temp_directory_path() / ("vpm-ini-rounds-" + std::to_string(::getpid()))).string();
  fs::create_directories(native);
  const std::string dir = *vpm::platform::ToWindows(native);
  const std::string small = dir + "\\small.ini", large = dir + "\\large.scn";
  std::string smallText = SceneText(300, 8);
  while (smallText.size() < 60 * 1024) smallText += "; padding to sixty kilobytes\r\n";
  vpm::platform::WriteFileAtomic(small, smallText);
  vpm::platform::WriteFileAtomic(large, SceneText(10000, 8));
  std::printf("large file: %.2f MB\n", static_cast<double>(vpm::platform::FileLen(large)) / 1e6);

  // The names of every read, made before timing.
  std::vector<std::string> smallSections, largeSections, keys;
  for (int i = 0; i < 10000; ++i) {
    smallSections.push_back(ModelOf(i, 300));
    largeSections.push_back(ModelOf(i, 10000));
    keys.push_back(KeyOf(i));
  }

  // Profile reads.
  std::vector<double> usPerRead;
  char buf[256];
  vpm::platform::GetPrivateProfileStringA("SceneInfo", "Name", "", buf, 255, small.c_str());
  for (int r = 0; r < rounds; ++r) {
    Spent s = Time([&] {
      for (int i = 0; i < 10000; ++i)
        vpm::platform::GetPrivateProfileStringA(smallSections[i].c_str(), keys[i].c_str(), "NotFound", buf, 255,
                                                small.c_str());
    });
    usPerRead.push_back(s.cpu / 10000 * 1e6);
  }
  Report("profile read, cached 60 KB file (CPU per read)", usPerRead, " us");
  // The same reads inside an operation scope: the file is checked at the first read only.
  std::vector<double> usPerScopedRead, scopedOverPlain;
  for (int r = 0; r < rounds; ++r) {
    Spent plain = Time([&] {
      for (int i = 0; i < 10000; ++i)
        vpm::platform::GetPrivateProfileStringA(smallSections[i].c_str(), keys[i].c_str(), "NotFound", buf, 255,
                                                small.c_str());
    });
    Spent scoped = Time([&] {
      const vpm::platform::FileCheckScope scope;
      for (int i = 0; i < 10000; ++i)
        vpm::platform::GetPrivateProfileStringA(smallSections[i].c_str(), keys[i].c_str(), "NotFound", buf, 255,
                                                small.c_str());
    });
    usPerScopedRead.push_back(scoped.cpu / 10000 * 1e6);
    scopedOverPlain.push_back(scoped.cpu / plain.cpu);
  }
  Report("profile read in an operation scope (CPU per read)", usPerScopedRead, " us");
  Report("  in a scope / outside (CPU, same round)", scopedOverPlain);
  // GetINIString through the profile functions (the file is above the switch to the IniStore:
  // the engine is chosen by hand), against the same call checking the file twice, alternating
  // within each round.
  vpm::CurrentServices().iniEngine = vpm::IniEngine::Profile;
  std::vector<double> usGet, usTwice, onceOverTwice;
  size_t sameValues = 0;
  for (int r = 0; r < rounds; ++r) {
    Spent once = Time([&] {
      for (int i = 0; i < 10000; ++i) sameValues += vpm::GetINIString(smallSections[i], keys[i], small).size();
    });
    Spent twice = Time([&] {
      for (int i = 0; i < 10000; ++i) sameValues -= GetINIStringCheckingTwice(smallSections[i], keys[i], small).size();
    });
    usGet.push_back(once.cpu / 10000 * 1e6);
    usTwice.push_back(twice.cpu / 10000 * 1e6);
    onceOverTwice.push_back(once.cpu / twice.cpu);
  }
  if (sameValues != 0) std::printf("the two GetINIString forms read different values\n");
  Report("GetINIString, profile functions (CPU per read)", usGet, " us");
  Report("  the same checking the file twice (CPU per read)", usTwice, " us");
  Report("  once / twice (CPU, same round)", onceOverTwice);
  // Wine's kernel32 on the same file: its 10,000 reads against ours (wall, same round), in fewer
  // rounds (each Wine run takes seconds).
  std::string whyNot, stopWineServer;
  const std::string wineReader = PrepareWineReader(native, native + "/small.ini", whyNot, stopWineServer);
  if (wineReader.empty()) {
    std::printf("%-58s %s\n", "profile read against Wine's kernel32", whyNot.c_str());
  } else {
    std::vector<double> usOurs, usScoped, usWine, wineOverOurs, wineOverScoped;
    for (int r = 0; r < std::min(rounds, 5); ++r) {
      unsigned long ourTotal = 0;
      Spent ours = Time([&] {
        for (int i = 0; i < 10000; ++i)
          ourTotal += vpm::platform::GetPrivateProfileStringA(smallSections[i].c_str(), keys[i].c_str(), "NotFound",
                                                              buf, 255, small.c_str());
      });
      Spent scoped = Time([&] {
        const vpm::platform::FileCheckScope scope;
        for (int i = 0; i < 10000; ++i)
          vpm::platform::GetPrivateProfileStringA(smallSections[i].c_str(), keys[i].c_str(), "NotFound", buf, 255,
                                                  small.c_str());
      });
      double wineUs = 0;
      unsigned long wineTotal = 0;
      const std::string printed = Shell(wineReader + "10000 2>/dev/null");
      if (!stopWineServer.empty()) std::system(stopWineServer.c_str());
      if (std::sscanf(printed.c_str(), "%lf %lu", &wineUs, &wineTotal) != 2 || wineUs <= 0) {
        std::printf("the reader under Wine printed no time\n");
        break;
      }
      if (wineTotal != ourTotal)
        std::printf("Wine read other values: %lu characters against our %lu\n", wineTotal, ourTotal);
      usOurs.push_back(ours.wall / 10000 * 1e6);
      usScoped.push_back(scoped.wall / 10000 * 1e6);
      usWine.push_back(wineUs);
      wineOverOurs.push_back(wineUs / usOurs.back());
      wineOverScoped.push_back(wineUs / usScoped.back());
    }
    if (!usWine.empty()) {
      Report("profile read, ours (wall per read, same rounds as Wine)", usOurs, " us");
      Report("  ours in an operation scope (wall per read)", usScoped, " us");
      Report("  Wine's GetPrivateProfileStringA (wall per read)", usWine, " us");
      Report("  Wine / ours: times faster than Wine's kernel32", wineOverOurs);
      Report("  Wine / ours in a scope: times faster than Wine's kernel32", wineOverScoped);
    }
  }

  // IniStore reads against one plain read.
  vpm::CurrentServices().iniEngine = vpm::IniEngine::Auto;
  vpm::GetINIString("SceneInfo", "Name", large);
  std::vector<double> readRatios, readCpuRatios, usPerStoreRead, plainMs;
  uint64_t lookUps = 0;
  for (int r = 0; r < rounds; ++r) {
    const uint64_t before = vpm::platform::FileLookUps();
    Spent reads = Time([&] {
      for (int i = 0; i < 10000; ++i) vpm::GetINIString(largeSections[i], keys[i], large);
    });
    lookUps += vpm::platform::FileLookUps() - before;
    Spent plain = Time([&] { vpm::platform::ReadFile(large); });
    readRatios.push_back(reads.wall / plain.wall);
    readCpuRatios.push_back(reads.cpu / plain.cpu);
    usPerStoreRead.push_back(reads.cpu / 10000 * 1e6);
    plainMs.push_back(plain.cpu * 1e3);
  }
  std::printf("IniStore reads: %llu look-ups of the file in %d rounds of 10,000 reads\n",
              static_cast<unsigned long long>(lookUps), rounds);
  Report("IniStore 10,000 reads / one plain read (wall)", readRatios);
  Report("IniStore 10,000 reads / one plain read (CPU)", readCpuRatios);
  Report("  IniStore read (CPU per read)", usPerStoreRead, " us");
  Report("  one plain read of the file (CPU)", plainMs, " ms");
  // The same reads inside an operation scope, against one plain read in the same round.
  std::vector<double> scopedRatios, scopedCpuRatios, usPerScopedStoreRead;
  uint64_t scopedLooks = 0;
  for (int r = 0; r < rounds; ++r) {
    const uint64_t before = vpm::platform::EventQueueLooks();
    Spent reads = Time([&] {
      const vpm::platform::FileCheckScope scope;
      for (int i = 0; i < 10000; ++i) vpm::GetINIString(largeSections[i], keys[i], large);
    });
    scopedLooks += vpm::platform::EventQueueLooks() - before;
    Spent plain = Time([&] { vpm::platform::ReadFile(large); });
    scopedRatios.push_back(reads.wall / plain.wall);
    scopedCpuRatios.push_back(reads.cpu / plain.cpu);
    usPerScopedStoreRead.push_back(reads.cpu / 10000 * 1e6);
  }
  std::printf("IniStore reads in a scope: %llu looks at the event queue in %d rounds of 10,000 reads\n",
              static_cast<unsigned long long>(scopedLooks), rounds);
  Report("IniStore 10,000 reads in a scope / one plain read (wall)", scopedRatios);
  Report("IniStore 10,000 reads in a scope / one plain read (CPU)", scopedCpuRatios);
  Report("  IniStore read in a scope (CPU per read)", usPerScopedStoreRead, " us");

  // IniStore collected writes + flush against one plain copy (temporary, sync, rename).
  std::vector<double> writeRatios;
  for (int r = 0; r < rounds; ++r) {
    Spent writes = Time([&] {
      for (int i = 0; i < 10000; ++i)
        vpm::WriteINIString(largeSections[i], keys[i], "v" + std::to_string(r) + "_" + std::to_string(i), large);
      vpm::FlushIniWrites();
    });
    Spent copy = Time([&] {
      const std::string bytes = vpm::platform::ReadFile(large);
      vpm::platform::WriteFileAtomic(dir + "\\copy.scn", bytes, /*sync=*/true);
    });
    writeRatios.push_back(writes.wall / copy.wall);
  }
  Report("IniStore 10,000 writes + flush / one plain copy (wall)", writeRatios);
  fs::remove_all(native);
  return 0;
}
