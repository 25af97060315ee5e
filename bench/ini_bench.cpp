// SPDX-License-Identifier: GPL-3.0-or-later
// INI engine benchmarks. Each reports its own time and, as counters, the ratio to the plain file
// operation it is measured against, so one run shows them side by side. Ratios are given by wall
// time and by the process's CPU time (the CPU figures hold up on a machine busy with other work;
// the wall figures include waiting for the disk):
//   cmake --build build --target bench && build/bench/ini_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileStamp.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/WinPath.h"

namespace {

namespace fs = std::filesystem;

// Wall and CPU seconds since construction.
struct Timer {
  std::chrono::steady_clock::time_point wall0 = std::chrono::steady_clock::now();
  double cpu0 = Cpu();
  static double Cpu() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  double Wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count(); }
  double CpuSeconds() const { return Cpu() - cpu0; }
};

struct Spent {
  double wall, cpu;
};
Spent Measure(const Timer& t) { return {t.Wall(), t.CpuSeconds()}; }

// A scene-like file: `sections` model sections of `keys` keys each.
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

struct Folder {
  Folder() {
    native = (fs::temp_directory_path() / ("vpm-ini-bench-" + std::to_string(::getpid()))).string();
    fs::create_directories(native);
    win = *vpm::platform::ToWindows(native);
  }
  ~Folder() { fs::remove_all(native); }
  std::string Win(const std::string& name) const { return win + "\\" + name; }
  std::string native, win;
};

const Folder& Dir() {
  static Folder folder;
  return folder;
}

// 10,000 sections of 8 keys.
const std::string& LargeFile() {
  static const std::string file = [] {
    std::string f = Dir().Win("large.scn");
    vpm::platform::WriteFileAtomic(f, SceneText(10000, 8));
    return f;
  }();
  return file;
}

// 60 KB, 300 sections.
const std::string& SmallFile() {
  static const std::string file = [] {
    std::string f = Dir().Win("small.ini");
    std::string text = SceneText(300, 8);
    while (text.size() < 60 * 1024) text += "; padding to sixty kilobytes\r\n";
    vpm::platform::WriteFileAtomic(f, text);
    return f;
  }();
  return file;
}

Spent PlainRead(const std::string& file) {
  Timer t;
  benchmark::DoNotOptimize(vpm::platform::ReadFile(file));
  return Measure(t);
}

Spent PlainCopy(const std::string& file) {
  const std::string copy = file + ".copy";
  Timer t;
  vpm::platform::CopyFile(file, copy, true);
  Spent s = Measure(t);
  vpm::platform::DeleteFile(copy);
  return s;
}

// Counters are averaged over the iterations.
void Add(benchmark::State& state, const std::string& name, double value) {
  state.counters[name] = benchmark::Counter(state.counters[name].value + value, benchmark::Counter::kAvgIterations);
}

void Ratios(benchmark::State& state, const char* name, Spent work, Spent base) {
  Add(state, std::string(name) + "_wall", work.wall / base.wall);
  Add(state, std::string(name) + "_cpu", work.cpu / base.cpu);
}

std::string ModelOf(int i, int sections) { return "Model" + std::to_string((i * 7919) % sections); }
std::string KeyOf(int i) { return "Key" + std::to_string(i % 8); }

// 10,000 GetINIString reads spread over the 10,000-section file, against one plain read of it.
// Every read checks the file on disk; the look-ups of the file's identity alone are shown too.
void StoreReads(benchmark::State& state) {
  const std::string& file = LargeFile();
  state.counters["file_MB"] = static_cast<double>(vpm::platform::FileLen(file)) / 1e6;
  vpm::GetINIString("SceneInfo", "Name", file);  // the cache is built once
  for (auto _ : state) {
    Timer t;
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(vpm::GetINIString(ModelOf(i, 10000), KeyOf(i), file));
    Spent reads = Measure(t);
    state.PauseTiming();
    Spent plain = PlainRead(file);
    Timer c;
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(vpm::platform::StampFile(file));
    Spent checks = Measure(c);
    Ratios(state, "reads_to_one_read", reads, plain);
    Ratios(state, "checks_alone_to_one_read", checks, plain);
    Add(state, "us_per_read_cpu", reads.cpu / 10000 * 1e6);
    state.ResumeTiming();
  }
}

// 10,000 WriteINIString calls to the large file and one read after them, against one plain copy.
void StoreWrites(benchmark::State& state) {
  const std::string& file = LargeFile();
  int round = 0;
  for (auto _ : state) {
    ++round;
    Timer t;
    for (int i = 0; i < 10000; ++i)
      vpm::WriteINIString(ModelOf(i, 10000), KeyOf(i), "v" + std::to_string(round) + "_" + std::to_string(i), file);
    const double collected = t.Wall();
    benchmark::DoNotOptimize(vpm::GetINIString("Model0", "Key0", file));
    Spent writes = Measure(t);
    state.PauseTiming();
    Spent copy = PlainCopy(file);
    Ratios(state, "writes_to_one_copy", writes, copy);
    Add(state, "collect_ms_wall", collected * 1e3);
    Add(state, "rewrite_and_read_ms_wall", (writes.wall - collected) * 1e3);
    Add(state, "copy_ms_wall", copy.wall * 1e3);
    state.ResumeTiming();
  }
}

// 10,000 reads spread over the 60 KB file through the profile functions, against the same reads
// when the file is read and parsed on every call (the cache dropped before each one).
void ProfileReads(benchmark::State& state) {
  const std::string& file = SmallFile();
  auto readAll = [&](bool dropCache) {
    Timer t;
    char buf[256];
    for (int i = 0; i < 10000; ++i) {
      if (dropCache) vpm::platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
      const std::string section = ModelOf(i, 300), key = KeyOf(i);
      benchmark::DoNotOptimize(
          vpm::platform::GetPrivateProfileStringA(section.c_str(), key.c_str(), "NotFound", buf, 255, file.c_str()));
    }
    return Measure(t);
  };
  for (auto _ : state) {
    Spent cached = readAll(false);
    state.PauseTiming();
    Ratios(state, "cached_to_uncached", cached, readAll(true));
    Add(state, "us_per_read_wall", cached.wall / 10000 * 1e6);
    Add(state, "us_per_read_cpu", cached.cpu / 10000 * 1e6);
    state.ResumeTiming();
  }
}

// 1,000 writes to the 60 KB file through the profile functions: time per write against one copy.
void ProfileWrites(benchmark::State& state) {
  const std::string& file = SmallFile();
  int round = 0;
  for (auto _ : state) {
    ++round;
    Timer t;
    for (int i = 0; i < 1000; ++i) {
      const std::string section = ModelOf(i, 300), key = KeyOf(i);
      const std::string value = "w" + std::to_string(round) + "_" + std::to_string(i);
      vpm::platform::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
    }
    Spent all = Measure(t);
    state.PauseTiming();
    Spent perWrite{all.wall / 1000, all.cpu / 1000};
    Ratios(state, "one_write_to_one_copy", perWrite, PlainCopy(file));
    Add(state, "ms_per_write_wall", perWrite.wall * 1e3);
    state.ResumeTiming();
  }
}

BENCHMARK(StoreReads)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StoreWrites)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ProfileReads)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ProfileWrites)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
