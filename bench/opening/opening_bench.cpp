// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a generated project through the real Browse button (validation, scene settings, the
// Sound INI update, the backup count), timed from the click until the window is ready, against
// one plain read of the project's SCN file and one streaming read of its four input files (PRJ,
// SCN, INI, Sound INI) in the same run; how the time grows from 1,250 to 5,000 static models;
// the benchmarks' 64k-model project (bench/common/BenchProject.h) against the streaming read;
// once, an opening that has to generate the Sound INI file from 500 sounds of the scene; and
// openings that generate it from 400 static sounds against one plain write of the generated
// file, with the keys of 400 and 500 static sounds written one by one against the same keys
// collected in one write. Reports ratios; never passes or fails on time.
//
// Usage: opening_bench [runs] [generate|64k]   (default 7; the median of the runs is reported,
// and the min and median of the ratio per run; "generate": the Sound INI generation rows alone;
// "64k": the 64k-model row alone)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/BenchProject.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/IniWriteScope.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The process's CPU time: a busy machine stretches wall times, far less the work done.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A project of `models` static models with realistic key sets, 250 static sounds and 250 model
// sounds; its Sound INI file holds the same 500 sections, a few values of which differ.
vpm::test::ProjectFixture MakeProject(const vpm::test::TempDir& dir, const std::string& name, int models) {
  vpm::test::ProjectFixture p(dir, name);
  p.Models(models, "Rock.slt,Tree.slt,Barrier.slt,Hay.x,Fence.slt,Tyres.slt");
  for (int n = 1; n <= models; ++n) {
    const std::string sec = "Model" + std::to_string(n);
    p.ScnDoc()
        .Set(sec, "Name", "Model_" + std::to_string(n) + "_" + p.ScnDoc().Get(sec, "SLT"))
        .Set(sec, "BoundingBox", "-12.500000,0.000000,-12.500000,12.500000,25.000000,12.500000")
        .Set(sec, "Pivot", "0.000000,0.000000,0.000000");
  }
  for (int i = 1; i <= 250; ++i) p.StaticSound(i, "crowd" + std::to_string(i % 7));
  for (int n = 1; n <= 250; ++n) p.ModelSound(n * (models / 250), "engine" + std::to_string(n % 5));
  for (int i = 1; i <= 250; ++i) {
    const std::string sec = "StaticSound" + std::to_string(i);
    for (const char* key : {"SoundType", "Position", "SoundResourceFile", "SoundMaxDistance", "SoundMinDistance",
                            "SoundLooping", "SoundForce2D"})
      p.Sound(sec, key, p.ScnDoc().Get(sec, key));
  }
  p.Sound("Sounds", "NumStaticSounds", "250");
  for (int n = 1; n <= 250; ++n) {
    const std::string sec = "Model" + std::to_string(n * (models / 250));
    for (const char* key :
         {"SoundResourceFile", "SoundMaxDistance", "SoundMinDistance", "SoundLooping", "SoundForce2D"})
      p.Sound(sec, key, p.ScnDoc().Get(sec, key));
  }
  for (int i = 1; i <= 250; i += 25) p.Sound("StaticSound" + std::to_string(i), "SoundMaxDistance", "999.0");
  return p;
}

struct Measure {
  double open = 0, read = 0, openMin = 0, openMax = 0;
  double ratioMin = 0, ratioMedian = 0;  // open / read of the same run
  double stream = 0, streamRatioMin = 0, streamRatioMedian = 0;  // open / streaming read of the same run
  double cpuRatioMin = 0, cpuRatioMedian = 0;                    // the same in CPU time (less moved by a busy machine)
  size_t scnBytes = 0, inputBytes = 0;
  int soundReads = 0;  // reads of the Sound INI file in the last opening
};

// Reads the files through one 64 KiB buffer, as a program that only needs to see every byte of
// its input once would; returns the bytes read.
size_t StreamRead(const std::vector<std::string>& natives) {
  static std::vector<char> buffer(64 * 1024);
  size_t total = 0;
  for (const std::string& native : natives) {
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f) continue;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) total += n;
    std::fclose(f);
  }
  return total;
}

// A project to open: `prepare` writes its files afresh (so that the Sound INI update has work
// each time) and returns the PRJ file's Windows path; `inputs` are the native paths of the four
// files opening reads (PRJ, SCN, INI, Sound INI) and `soundIni` the Sound INI's Windows path.
struct Subject {
  std::function<std::string()> prepare;
  std::vector<std::string> inputs;
  std::string soundIni;
};

Measure Run(const Subject& subject, int runs) {
  std::vector<double> opens, reads, streams, ratios, streamRatios, cpuRatios;
  Measure m;
  const std::string& soundIni = subject.soundIni;
  for (int r = 0; r < runs; ++r) {
    const std::string prj = subject.prepare();
    vpm::platform::ClearProfileCache();
    vpm::ClearSectionsCache();

    double c0 = CpuSeconds();
    auto t0 = Clock::now();
    m.inputBytes = StreamRead(subject.inputs);
    streams.push_back(Seconds(Clock::now() - t0));
    const double streamCpu = CpuSeconds() - c0;

    t0 = Clock::now();
    std::ifstream in(subject.inputs[1], std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    reads.push_back(Seconds(Clock::now() - t0));
    m.scnBytes = bytes.size();

    vpm::test::ProjectSession s;
    int soundReads = 0;
    auto previous = vpm::platform::SetFaultHook([&](vpm::platform::FileOp op, const std::string& path) {
      if (op == vpm::platform::FileOp::Read && path == soundIni) ++soundReads;
      return 0;
    });
    c0 = CpuSeconds();
    t0 = Clock::now();
    const bool opened = s.Open(prj);
    opens.push_back(Seconds(Clock::now() - t0));
    const double openCpu = CpuSeconds() - c0;
    vpm::platform::SetFaultHook(previous);
    m.soundReads = soundReads;
    ratios.push_back(opens.back() / reads.back());
    streamRatios.push_back(opens.back() / streams.back());
    if (streamCpu > 0) cpuRatios.push_back(openCpu / streamCpu);
    if (!opened) {
      std::fprintf(stderr, "the project did not open\n");
      std::exit(1);
    }
  }
  m.open = Median(opens);
  m.openMin = *std::min_element(opens.begin(), opens.end());
  m.openMax = *std::max_element(opens.begin(), opens.end());
  m.read = Median(reads);
  m.ratioMin = *std::min_element(ratios.begin(), ratios.end());
  m.ratioMedian = Median(ratios);
  m.stream = Median(streams);
  m.streamRatioMin = *std::min_element(streamRatios.begin(), streamRatios.end());
  m.streamRatioMedian = Median(streamRatios);
  if (!cpuRatios.empty()) {
    m.cpuRatioMin = *std::min_element(cpuRatios.begin(), cpuRatios.end());
    m.cpuRatioMedian = Median(cpuRatios);
  }
  return m;
}

// The tests' project builder's project of `models` static models (MakeProject).
Measure RunFixture(int models, int runs) {
  vpm::test::TempDir dir;
  vpm::test::ProjectFixture p = MakeProject(dir, "Bench", models);
  Subject subject{[&] { return p.Write(); },
                  {p.Native(".prj"), p.Native(".scn"), p.Native(".ini"), p.Native("_Sound.ini")},
                  p.Win("_Sound.ini")};
  return Run(subject, runs);
}

// The benchmarks' project of `models` static models (every fifth sharing an SLT file, 300 static
// and 500 object sounds), its Sound INI file with every 25th static sound's SoundMaxDistance
// changed, so that the update has work as in the rows above.
Measure RunBenchProject(int models, int runs) {
  vpm::test::TempDir dir;
  const std::string name = "Bench" + std::to_string(models);
  const std::string folder = dir.Native(name);
  vpm::bench::WriteProject(folder, name, models, dir.Native("UserModels"), false);
  const std::string base = folder + "/" + name;
  std::string sound;
  {
    std::ifstream in(base + "_Sound.ini", std::ios::binary);
    sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (int i = 1; i <= 300; i += 25) {
    const size_t at = sound.find("[StaticSound" + std::to_string(i) + "]\r\n");
    const std::string key = "SoundMaxDistance=150.0";
    if (const size_t k = sound.find(key, at); at != std::string::npos && k != std::string::npos)
      sound.replace(k, key.size(), "SoundMaxDistance=999.0");
  }
  const std::string prjWin = dir.Win(name + "\\" + name + ".prj");
  Subject subject{[&] {
                    vpm::bench::WriteFile(base + "_Sound.ini", sound);
                    return prjWin;
                  },
                  {base + ".prj", base + ".scn", base + ".ini", base + "_Sound.ini"},
                  dir.Win(name + "\\" + name + "_Sound.ini")};
  return Run(subject, runs);
}

void ReportStreamRows(const std::vector<std::pair<int, Measure>>& rows, int runs) {
  std::printf(
      "models  input bytes  open (ms)  streaming read of PRJ+SCN+INI+Sound INI (ms)  plain SCN read (ms)  "
      "open / streaming read per run: min  median  (CPU time: min  median)\n");
  for (const auto& [models, m] : rows)
    std::printf("%6d  %11zu  %9.1f  %44.3f  %19.3f  %36.1fx  %6.1fx  %15.1fx  %6.1fx\n", models, m.inputBytes,
                m.open * 1000, m.stream * 1000, m.read * 1000, m.streamRatioMin, m.streamRatioMedian, m.cpuRatioMin,
                m.cpuRatioMedian);
  for (const auto& [models, m] : rows)
    if (models >= 65536)
      std::printf(
          "goal: opening %d models within 4x a streaming read of its input files: median %.1fx (CPU time %.1fx, %d "
          "runs) %s\n",
          models, m.streamRatioMedian, m.cpuRatioMedian, runs, m.streamRatioMedian <= 4 ? "met" : "NOT met");
}

}  // namespace

// One opening of a project without a Sound INI file whose scene has 250 static sounds and 250
// model sounds: the file is generated, value by value.
double GenerateOnce() {
  vpm::test::TempDir dir;
  vpm::test::ProjectFixture p(dir, "Generate");
  p.Models(1000, "Rock.slt,Tree.slt,Hay.x");
  for (int i = 1; i <= 250; ++i) p.StaticSound(i);
  for (int n = 1; n <= 250; ++n) p.ModelSound(n * 4);
  const std::string prj = p.Write();
  vpm::test::ProjectSession s;
  const auto t0 = Clock::now();
  s.Open(prj);
  return Seconds(Clock::now() - t0);
}

struct Ratio {
  double min = 0, median = 0;         // of the ratio per round
  double measured = 0, baseline = 0;  // medians of the two times
  size_t bytes = 0;
};

Ratio RatioOf(const std::vector<double>& measured, const std::vector<double>& baseline, size_t bytes) {
  std::vector<double> ratios;
  for (size_t i = 0; i < measured.size(); ++i) ratios.push_back(measured[i] / baseline[i]);
  return {*std::min_element(ratios.begin(), ratios.end()), Median(ratios), Median(measured), Median(baseline), bytes};
}

// Openings of a project without a Sound INI file whose scene has `staticSounds` static sounds
// (the file is generated at each opening), each against one plain write of the generated file
// (a temporary and a rename, as platform::WriteFileAtomic writes) in the same round.
Ratio GenerateRounds(int staticSounds, int rounds) {
  vpm::test::TempDir dir;
  vpm::test::ProjectFixture p(dir, "Generate");
  for (int i = 1; i <= staticSounds; ++i) p.StaticSound(i, "crowd" + std::to_string(i % 7));
  const std::string prj = p.Write();
  const std::string plain = dir.Win("plain.ini");
  std::vector<double> opens, writes;
  size_t bytes = 0;
  for (int r = 0; r < rounds; ++r) {
    std::remove(p.Native("_Sound.ini").c_str());
    vpm::test::ProjectSession s;
    const auto t0 = Clock::now();
    s.Open(prj);
    opens.push_back(Seconds(Clock::now() - t0));
    const std::string text = p.Read("_Sound.ini");
    bytes = text.size();
    const auto t1 = Clock::now();
    vpm::platform::WriteFileAtomic(plain, text);
    writes.push_back(Seconds(Clock::now() - t1));
  }
  return RatioOf(opens, writes, bytes);
}

// The keys of a Sound INI file for `staticSounds` static sounds written into a new file one by one
// (each write a whole rewrite of the file below the IniStore's switch: how the generation wrote
// before its writes were collected) against the same keys written inside one IniWriteScope.
Ratio KeyByKeyRounds(int staticSounds, int rounds) {
  vpm::test::TempDir dir;
  std::vector<std::array<std::string, 3>> keys{{"Sounds", "NumStaticSounds", std::to_string(staticSounds)}};
  for (int i = 1; i <= staticSounds; ++i) {
    const std::string sec = "StaticSound" + std::to_string(i);
    const std::string n = std::to_string(i);
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"SoundType", "Emitter"},
                                                          {"Position", n + "00.0,20.0," + n + "50.0"},
                                                          {"SoundResourceFile", "crowd" + std::to_string(i % 7)},
                                                          {"SoundMaxDistance", "200.0"},
                                                          {"SoundMinDistance", "20.0"},
                                                          {"SoundLooping", "T"},
                                                          {"SoundForce2D", "F"}})
      keys.push_back({sec, key, value});
  }
  auto writeAll = [&](const std::string& file, bool collected) {
    std::remove(dir.Native(file.substr(file.find_last_of('\\') + 1)).c_str());
    const auto t0 = Clock::now();
    {
      std::optional<vpm::IniWriteScope> scope;
      if (collected) scope.emplace(file);
      for (const auto& [section, key, value] : keys) vpm::WriteINIString(section, key, value, file);
    }
    vpm::FlushIniWrites();
    return Seconds(Clock::now() - t0);
  };
  std::vector<double> oneByOne, collected;
  for (int r = 0; r < rounds; ++r) {
    oneByOne.push_back(writeAll(dir.Win("one.ini"), false));
    collected.push_back(writeAll(dir.Win("collected.ini"), true));
  }
  if (dir.Read("one.ini") != dir.Read("collected.ini")) std::printf("!! the two files differ\n");
  return RatioOf(oneByOne, collected, dir.Read("one.ini").size());
}

void ReportGeneration(int rounds) {
  const Ratio g = GenerateRounds(400, rounds);
  std::printf(
      "opening that generates the Sound INI file from 400 static sounds (%zu bytes) / one plain write of it "
      "(temp + rename): min %.1fx  median %.1fx (%d rounds; open %.1f ms, write %.2f ms)\n",
      g.bytes, g.min, g.median, rounds, g.measured * 1000, g.baseline * 1000);
  for (int sounds : {400, 500}) {
    const Ratio k = KeyByKeyRounds(sounds, std::max(3, rounds / 2));
    std::printf(
        "%d static sounds' keys written one by one / collected in one scope: min %.1fx  median %.1fx "
        "(%zu bytes; one by one %.1f ms, collected %.1f ms)\n",
        sounds, k.min, k.median, k.bytes, k.measured * 1000, k.baseline * 1000);
  }
}

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  if (argc > 2 && std::string(argv[2]) == "64k") {  // the 64k-model row alone
    ReportStreamRows({{65536, RunBenchProject(65536, runs)}}, runs);
    return 0;
  }
  if (argc > 2 && std::string(argv[2]) == "generate") {  // the Sound INI generation rows alone
    std::printf("opening that generates the Sound INI file from 500 sounds (1 run): %.0f ms\n", GenerateOnce() * 1000);
    ReportGeneration(runs);
    return 0;
  }
  const Measure small = RunFixture(1250, runs);
  const Measure large = RunFixture(5000, runs);
  const Measure huge = RunBenchProject(65536, runs);
  std::printf("models  SCN bytes  open (ms, median [min-max])  plain SCN read (ms)  open / read\n");
  for (const auto& [models, m] : {std::pair{1250, small}, std::pair{5000, large}})
    std::printf("%6d  %9zu  %7.1f [%6.1f-%6.1f]  %19.3f  %10.0fx\n", models, m.scnBytes, m.open * 1000,
                m.openMin * 1000, m.openMax * 1000, m.read * 1000, m.open / m.read);
  for (const auto& [models, m] : {std::pair{1250, small}, std::pair{5000, large}})
    std::printf(
        "%6d models: open / read of the same run  min %.0fx  median %.0fx (%d runs); Sound INI read %d time(s) "
        "per opening\n",
        models, m.ratioMin, m.ratioMedian, runs, m.soundReads);
  std::printf("growth 1250 -> 5000 models: %.2fx (median of %d runs each)\n", large.open / small.open, runs);
  ReportStreamRows({{1250, small}, {5000, large}, {65536, huge}}, runs);
  std::printf("opening that generates the Sound INI file from 500 sounds (1 run): %.0f ms\n", GenerateOnce() * 1000);
  ReportGeneration(runs);
  return 0;
}
