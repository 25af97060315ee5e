// SPDX-License-Identifier: GPL-3.0-or-later
// The makecmp stand-in on 200 TGA textures of 256 x 256, against one plain read of those files
// in the same run. Each iteration reads every file once (the plain read), then runs the tool as
// the program does (start, {ENTER}, wait for "Done processing" in its log, close) and reports
// both times and their ratio. A second benchmark times the tool's steps inside this process.
//
//   cmake --build build --target makecmp makecmp_bench && build/bench/makecmp_bench
//
// The tool is found beside vpm (../app/makecmp.exe from this program) or through $MAKECMP_EXE.
// Everything, makecmp.ini included, lives in a temporary folder: HOME, XDG_CONFIG_HOME and
// WINEPREFIX point there, so the user's own Windows folder is never touched.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "headless/ProcessCommand.h"
#include "ini/IniAccess.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/WinPath.h"
#include "shell/DemoInstallation.h"
#include "textures/CmpFile.h"
#include "textures/PalFile.h"
#include "textures/Palette.h"
#include "textures/TexFile.h"
#include "textures/Tga.h"

namespace fs = std::filesystem;
using namespace vpm;
using namespace vpm::textures;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTextures = 200;
constexpr int kSize = 256;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// User plus system time of this process (who = RUSAGE_SELF) or of its reaped children.
double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A texture-like image: smooth shapes in a few hues with fine noise, so it has thousands of
// colours as painted textures do.
Image MakeTexture(int index) {
  std::mt19937 rng(static_cast<unsigned>(index) * 7919u + 1u);
  const int baseR = static_cast<int>(rng() % 200), baseG = static_cast<int>(rng() % 200),
            baseB = static_cast<int>(rng() % 200);
  const int stripes = 2 + static_cast<int>(rng() % 6);
  Image img{kSize, kSize, {}};
  img.pixels.reserve(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      int wave = ((x * stripes + y) / 16) % 2 ? 30 : 0;
      int noise = static_cast<int>(rng() % 9);
      auto ch = [&](int base, int shift) { return static_cast<uint8_t>(std::min(255, base + wave + (x + y * shift) / 12 + noise)); };
      img.pixels.push_back({ch(baseR, 1), ch(baseG, 2), ch(baseB, 3), 255});
    }
  }
  return img;
}

TgaFormat FormatFor(int index) {
  switch (index % 5) {
    case 0: return {24, true, false, false};
    case 1: return {32, false, true, false};
    case 2: return {16, true, false, false};
    default: return {24, false, false, false};
  }
}

std::string ToolPath() {
  if (const char* env = std::getenv("MAKECMP_EXE")) return env;
  return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "makecmp.exe").string();
}

class Job {
 public:
  Job() {
    char tmpl[] = "/tmp/vpm-makecmp-bench-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    for (const char* var : {"HOME", "XDG_CONFIG_HOME"}) setenv(var, root_.c_str(), 1);
    setenv("WINEPREFIX", (root_ + "/wine").c_str(), 1);
    folder_ = root_ + "/Bench_ObjectTGA";
    fs::create_directories(folder_);
    for (int i = 0; i < kTextures; ++i) {
      std::ofstream out(folder_ + "/tex" + std::to_string(1000 + i) + ".tga", std::ios::binary);
      out << WriteTga(MakeTexture(i), FormatFor(i));
      files_.push_back(folder_ + "/tex" + std::to_string(1000 + i) + ".tga");
    }
    job_ = *platform::ToWindows(folder_ + "/VPM_UserModels.ini");
    const std::pair<const char*, std::pair<const char*, const char*>> keys[] = {
        {"CreatePalette", {"TotalFileSets", "1"}},         {"CreatePalette", {"FileSet_1", "*.tga"}},
        {"CreatePalette", {"IncludePalette", "NONE"}},     {"CreatePalette", {"NumberOfColors", "256"}},
        {"CreatePalette", {"OutputPalFilename", "Bench.pal"}}, {"CreatePalette", {"OutputCmpFilename", "Bench.cmp"}},
        {"TextureMap", {"TotalFileSets", "1"}},            {"TextureMap", {"FileSet_1", "*.tga"}},
        {"TextureMap", {"OutputFormat_1", "CompressedLZW555MM"}}, {"TextureMap", {"OutputTexFilename_1", "Bench.tex"}},
    };
    for (const auto& [section, kv] : keys) WriteINIString(section, kv.first, kv.second, job_);
    platform::WritePrivateProfileStringA("Defaults", "IniFileName", job_.c_str(), "makecmp.ini");
  }
  ~Job() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // One plain read of every texture file; returns the bytes read.
  size_t PlainRead() const {
    size_t total = 0;
    for (const auto& f : files_) {
      std::ifstream in(f, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      total += s.str().size();
    }
    return total;
  }

  // Runs the tool as the program does; returns when its log holds the completion line (the
  // tool is then closed, and reaped before the next run starts).
  platform::TaskId RunTool() const {
    // The program's own runs point makecmp.ini at their jobs: point it at this one again.
    platform::WritePrivateProfileStringA("Defaults", "IniFileName", job_.c_str(), "makecmp.ini");
    const std::string log = folder_ + "/makecmp.log";
    fs::remove(log);
    platform::TaskId task = platform::StartTask(*platform::ToWindows(ToolPath()));
    platform::ActivateTask(task);
    platform::SendKeys("{ENTER}");
    while (true) {
      std::ifstream in(log);
      std::string line;
      bool done = false;
      while (std::getline(in, line)) done = done || line.rfind("Done processing", 0) == 0;
      if (done) break;
      if (!platform::TaskRunning(task)) throw std::runtime_error("makecmp ended without finishing: " + log);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    platform::CloseTask(task);
    return task;
  }

  const std::vector<std::string>& files() const { return files_; }

 private:
  std::string root_, folder_, job_;
  std::vector<std::string> files_;
};

Job& TheJob() {
  static Job job;
  return job;
}

void BM_MakeCmpAgainstPlainRead(benchmark::State& state) {
  Job& job = TheJob();
  double read = 0, tool = 0, readCpu = 0, toolCpu = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const double c0 = CpuSeconds(RUSAGE_SELF);
    auto t0 = Clock::now();
    bytes = job.PlainRead();
    auto t1 = Clock::now();
    const double c1 = CpuSeconds(RUSAGE_SELF), k1 = CpuSeconds(RUSAGE_CHILDREN);
    platform::TaskId task = job.RunTool();
    auto t2 = Clock::now();
    state.PauseTiming();
    while (platform::TaskRunning(task)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    read += Seconds(t1 - t0);
    tool += Seconds(t2 - t1);
    readCpu += c1 - c0;
    toolCpu += CpuSeconds(RUSAGE_CHILDREN) - k1;
    state.SetIterationTime(Seconds(t2 - t1));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_read_ms"] = read / n * 1000;
  state.counters["makecmp_ms"] = tool / n * 1000;
  state.counters["ratio"] = tool / read;
  state.counters["plain_read_cpu_ms"] = readCpu / n * 1000;
  state.counters["makecmp_cpu_ms"] = toolCpu / n * 1000;
  state.counters["cpu_ratio"] = toolCpu / readCpu;
  state.counters["input_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_MakeCmpAgainstPlainRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The tool's steps in this process, to see where its time goes.
void BM_MakeCmpSteps(benchmark::State& state) {
  Job& job = TheJob();
  double decode = 0, palette = 0, mapping = 0, texture = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::vector<Image> images;
    for (const auto& f : job.files()) {
      std::ifstream in(f, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      images.push_back(ReadTga(s.str()).image);
    }
    auto t1 = Clock::now();
    ColorHistogram h;
    for (const auto& img : images) h.Add(img);
    std::vector<Rgb> pal = BuildPalette(h, 256);
    auto t2 = Clock::now();
    PaletteMapper mapper(pal);
    CmpContents cmp{pal, {}};
    for (const auto& img : images) cmp.textures.push_back({"t", img.width, img.height, mapper.MapImage(img)});
    benchmark::DoNotOptimize(WriteCmp(cmp));
    auto t3 = Clock::now();
    std::vector<TexEntry> entries;
    for (const auto& img : images) entries.push_back(EncodeTexture("t", img));
    benchmark::DoNotOptimize(WriteTex(entries));
    auto t4 = Clock::now();
    decode += Seconds(t1 - t0);
    palette += Seconds(t2 - t1);
    mapping += Seconds(t3 - t2);
    texture += Seconds(t4 - t3);
    state.counters["distinct_colours"] = static_cast<double>(h.Size());
  }
  const double n = static_cast<double>(state.iterations()) / 1000;
  state.counters["read_decode_ms"] = decode / n;
  state.counters["palette_ms"] = palette / n;
  state.counters["cmp_ms"] = mapping / n;
  state.counters["tex_ms"] = texture / n;
}
BENCHMARK(BM_MakeCmpSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole textured run of the program (the headless command) on the demo track whose models
// name the same 200 textures, against the same run without textures and against the tool's own
// time on those textures: what the program adds around the tool (preparing the work folder and
// job, its fixed pauses of 2000 ms and 1000 ms, polling the log once a second, copying the
// results and the tool's log back).
void BM_TexturedRunAroundTheTool(benchmark::State& state) {
  Job& job = TheJob();
  const DemoResult demo = EnsureDemoInstallation();
  if (!demo.error.empty()) throw std::runtime_error(demo.error);
  const std::string userModels = DemoFolderNative() + "/Velloran/UserModels";
  std::vector<fs::path> slts;
  for (const auto& e : fs::directory_iterator(userModels))
    if (e.path().extension() == ".slt") slts.push_back(e.path());
  if (slts.empty()) throw std::runtime_error("no SLT models in " + userModels);
  // The 200 textures, shared out among the demo's SLT models.
  for (size_t m = 0; m < slts.size(); ++m) {
    std::ostringstream slt;
    std::vector<std::string> mine;
    for (size_t i = m; i < job.files().size(); i += slts.size()) mine.push_back(fs::path(job.files()[i]).filename());
    slt << "[Materials]\r\nNumberOfMaterials=" << mine.size() << "\r\n\r\n";
    for (size_t i = 0; i < mine.size(); ++i)
      slt << "[Material - " << i << "]\r\nTextureMap=" << mine[i] << "\r\n\r\n";
    std::ofstream(slts[m], std::ios::binary) << slt.str();
  }
  for (const auto& f : job.files()) fs::copy_file(f, userModels + "/" + fs::path(f).filename().string(), fs::copy_options::overwrite_existing);
  vpm::CurrentServices().appLocation =
      vpm::AppLocation{*platform::ToWindows(fs::path(ToolPath()).parent_path().string()), "vpm"};
  const std::string prj = *platform::ToNative(demo.trackPrjWin);

  double textured = 0, plain = 0, tool = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    // With textures first: the run without them needs the CMP and TEX files in the project.
    auto t0 = Clock::now();
    const int codeTextured = RunProcessCommand({prj}, out, err);
    auto t1 = Clock::now();
    const int code = RunProcessCommand({prj, "--no-textures"}, out, err);
    auto t2 = Clock::now();
    if (code != 0 || codeTextured != 0) throw std::runtime_error("processing failed: " + err.str());
    platform::TaskId task = job.RunTool();
    auto t3 = Clock::now();
    while (platform::TaskRunning(task)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    textured += Seconds(t1 - t0);
    plain += Seconds(t2 - t1);
    tool += Seconds(t3 - t2);
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double n = static_cast<double>(state.iterations()) / 1000;
  state.counters["run_without_textures_ms"] = plain / n;
  state.counters["run_with_textures_ms"] = textured / n;
  state.counters["tool_alone_ms"] = tool / n;
  state.counters["added_by_program_ms"] = (textured - plain - tool) / n;
  state.counters["added_without_pauses_ms"] = (textured - plain - tool) / n - 3000;
  state.counters["added_per_tool_time"] = (textured - plain - tool) / tool;
}
BENCHMARK(BM_TexturedRunAroundTheTool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
