// SPDX-License-Identifier: GPL-3.0-or-later
// The texture compiler stand-in, run as the program runs it: makecmp.ini names the job, the tool
// shows its title, gets "{ENTER}", writes its outputs and log, and waits to be closed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

#include "ini/IniAccess.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/WinPath.h"
#include "support/TempDir.h"
#include "textures/CmpFile.h"
#include "textures/Mipmaps.h"
#include "textures/PalFile.h"
#include "textures/TexFile.h"
#include "textures/Tga.h"

using namespace vpm;
using namespace vpm::platform;
using namespace vpm::textures;
using namespace std::chrono_literals;

namespace {

constexpr const char* kTitlePrefix = "ColorMapper and TextureMap processor";

bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::optional<std::string> TitleOf(TaskId task) {
  for (const auto& w : TaskWindows())
    if (w.task == task) return w.title;
  return std::nullopt;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool HasLineStarting(const std::string& text, const std::string& prefix) {
  for (const auto& line : Lines(text))
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

Image Solid(int width, int height, std::vector<Rgba> colors) {
  Image img{width, height, {}};
  for (int i = 0; i < width * height; ++i) img.pixels.push_back(colors[static_cast<size_t>(i) % colors.size()]);
  return img;
}

class MakeCmpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    job_ = tmp_.Win("Dune_ObjectTGA\\VPM_UserModels.ini");
    tmp_.Write("Dune_ObjectTGA/.keep", "");
    ASSERT_EQ(WritePrivateProfileStringA("Defaults", "IniFileName", job_.c_str(), "makecmp.ini"), 1);
  }
  void TearDown() override { WritePrivateProfileStringA("Defaults", "IniFileName", nullptr, "makecmp.ini"); }

  // The job file as the program writes it, key by key.
  void WriteJob(const std::string& colors = "256", const std::string& format = "CompressedLZW555MM",
                const std::string& palName = "Dune.pal") {
    const std::pair<const char*, std::pair<const char*, std::string>> keys[] = {
        {"CreatePalette", {"TotalFileSets", "1"}},     {"CreatePalette", {"FileSet_1", "*.tga"}},
        {"CreatePalette", {"IncludePalette", "NONE"}}, {"CreatePalette", {"NumberOfColors", colors}},
        {"CreatePalette", {"OutputPalFilename", palName}}, {"CreatePalette", {"OutputCmpFilename", "Dune.cmp"}},
        {"TextureMap", {"TotalFileSets", "1"}},        {"TextureMap", {"FileSet_1", "*.tga"}},
        {"TextureMap", {"OutputFormat_1", format}},    {"TextureMap", {"OutputTexFilename_1", "Dune.tex"}},
    };
    for (const auto& [section, kv] : keys) ASSERT_TRUE(WriteINIString(section, kv.first, kv.second, job_));
  }

  void WriteTexture(const std::string& name, const Image& img, const TgaFormat& format) {
    tmp_.Write("Dune_ObjectTGA/" + name, WriteTga(img, format));
  }

  // Starts the tool, answers its prompt and waits for the log's completion or failure line.
  // Returns the task, still running (it waits to be closed).
  TaskId RunUntilLogEnds() {
    std::remove(tmp_.Native("Dune_ObjectTGA/makecmp.log").c_str());  // an earlier run's log
    TaskId task = StartTask(*ToWindows(VPM_MAKECMP_EXE));
    EXPECT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
    EXPECT_FALSE(tmp_.Exists("Dune_ObjectTGA/makecmp.log"));  // nothing happens before the prompt
    EXPECT_TRUE(ActivateTask(task));
    EXPECT_TRUE(SendKeys("{ENTER}"));
    EXPECT_TRUE(WaitUntil([&] {
      std::string log = Log();
      return HasLineStarting(log, "Done processing") || HasLineStarting(log, "Processing failed: ");
    }));
    return task;
  }

  // Closes the tool as the program does and returns how it ended.
  std::optional<int> Close(TaskId task) {
    EXPECT_TRUE(TaskRunning(task));  // it waited to be closed
    EXPECT_TRUE(CloseTask(task));
    EXPECT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
    return TaskExitCode(task);
  }

  std::string Log() const { return tmp_.Read("Dune_ObjectTGA/makecmp.log"); }

  test::TempDir tmp_;
  std::string job_;
};

}  // namespace

TEST_F(MakeCmpTest, ProcessesTheJobFolderAndWaitsToBeClosed) {
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, grey{128, 128, 128, 255};
  const Image wood = Solid(8, 4, {red, green, red, grey});
  const Image rock = Solid(3, 5, {blue, grey});
  const Image sand = Solid(16, 16, {green, green, blue, red});
  WriteTexture("wood.tga", wood, {24, false, false, false});
  WriteTexture("ROCK.TGA", rock, {32, true, true, false});
  WriteTexture("sand.tga", sand, {16, true, false, true});
  tmp_.Write("Dune_ObjectTGA/broken.tga", WriteTga(wood, {24, false, false, false}).substr(0, 40));
  tmp_.Write("Dune_ObjectTGA/readme.txt", "not a texture");
  WriteJob();

  TaskId task = RunUntilLogEnds();
  ASSERT_TRUE(TitleOf(task).has_value());
  EXPECT_EQ(TitleOf(task)->rfind(kTitlePrefix, 0), 0u);
  EXPECT_GT(TitleOf(task)->size(), 36u);  // the title carries the version after the prefix

  const std::string log = Log();
  EXPECT_NE(log.find("\r\n"), std::string::npos);  // Windows text lines
  std::vector<std::string> lines = Lines(log);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], *TitleOf(task));
  EXPECT_EQ(lines[1], "Job file: " + job_);
  // One line per TGA file, in the folder listing's order; the damaged one is skipped.
  EXPECT_EQ(lines[2], "Skipped broken.tga: damaged TGA file (image data ends early)");
  EXPECT_EQ(lines[3], "Read ROCK.TGA: 3 x 5, 32 bits, run-length encoded");
  EXPECT_EQ(lines[4], "Read sand.tga: 16 x 16, 16 bits, run-length encoded");
  EXPECT_EQ(lines[5], "Read wood.tga: 8 x 4, 24 bits, uncompressed");
  EXPECT_EQ(lines[6], "Wrote Dune.pal: 4 colours (4 distinct colours in the textures)");
  EXPECT_EQ(lines[7], "Wrote Dune.cmp: textures as palette indices: 3");
  EXPECT_EQ(lines[8], "Wrote Dune.tex: CompressedLZW555MM textures: 3");
  EXPECT_EQ(lines.back(), "Done processing: TGA files read: 3, skipped: 1");
  EXPECT_EQ(lines.size(), 10u);

  // Four colours in all: the palette is exactly them.
  auto pal = ReadPal(tmp_.Read("Dune_ObjectTGA/Dune.pal"));
  ASSERT_TRUE(pal.has_value());
  EXPECT_EQ(*pal, (std::vector<Rgb>{{0, 0, 255}, {0, 255, 0}, {128, 128, 128}, {255, 0, 0}}));

  // Each texture's indices lead back to its own pixels.
  auto cmp = ReadCmp(tmp_.Read("Dune_ObjectTGA/Dune.cmp"));
  ASSERT_TRUE(cmp.has_value());
  EXPECT_EQ(cmp->palette, *pal);
  ASSERT_EQ(cmp->textures.size(), 3u);
  const std::pair<const char*, const Image*> expected[] = {{"ROCK.TGA", &rock}, {"sand.tga", &sand}, {"wood.tga", &wood}};
  for (size_t t = 0; t < 3; ++t) {
    const MappedTexture& m = cmp->textures[t];
    EXPECT_EQ(m.name, expected[t].first);
    ASSERT_EQ(m.indices.size(), expected[t].second->pixels.size());
    for (size_t i = 0; i < m.indices.size(); ++i) {
      const Rgb c = cmp->palette[m.indices[i]];
      const Rgba& p = expected[t].second->pixels[i];
      ASSERT_EQ(c, (Rgb{p.r, p.g, p.b})) << m.name << " pixel " << i;
    }
  }

  auto tex = ReadTex(tmp_.Read("Dune_ObjectTGA/Dune.tex"));
  ASSERT_TRUE(tex.has_value());
  ASSERT_EQ(tex->size(), 3u);
  EXPECT_EQ((*tex)[2].name, "wood.tga");
  EXPECT_EQ((*tex)[2].levels.size(), 4u);  // 8x4, 4x2, 2x1, 1x1
  for (size_t i = 0; i < wood.pixels.size(); ++i) EXPECT_EQ((*tex)[2].levels[0][i], To555(wood.pixels[i]));

  EXPECT_EQ(Close(task), 0);  // it ends on the close request, and was not killed
}

TEST_F(MakeCmpTest, ManyColoursAreReducedToTheAskedNumber) {
  Image ramp{32, 32, {}};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ramp.pixels.push_back({static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), static_cast<uint8_t>(x ^ y), 255});
  WriteTexture("ramp.tga", ramp, {24, true, false, false});
  WriteJob("16");
  TaskId task = RunUntilLogEnds();
  auto pal = ReadPal(tmp_.Read("Dune_ObjectTGA/Dune.pal"));
  ASSERT_TRUE(pal.has_value());
  EXPECT_EQ(pal->size(), 16u);
  EXPECT_TRUE(HasLineStarting(Log(), "Wrote Dune.pal: 16 colours (1024 distinct colours in the textures)"));
  EXPECT_EQ(Close(task), 0);
}

TEST_F(MakeCmpTest, EmptyFolderCompletesWithoutOutputs) {
  WriteJob();
  TaskId task = RunUntilLogEnds();
  EXPECT_TRUE(HasLineStarting(Log(), "No readable textures for the palette: Dune.pal and Dune.cmp not written"));
  EXPECT_TRUE(HasLineStarting(Log(), "No readable textures for Dune.tex: not written"));
  EXPECT_EQ(Lines(Log()).back(), "Done processing: TGA files read: 0, skipped: 0");
  EXPECT_FALSE(tmp_.Exists("Dune_ObjectTGA/Dune.pal"));
  EXPECT_FALSE(tmp_.Exists("Dune_ObjectTGA/Dune.tex"));
  EXPECT_EQ(Close(task), 0);
}

TEST_F(MakeCmpTest, JobsThatCannotBeDoneNeverReportCompletion) {
  WriteTexture("wood.tga", Solid(2, 2, {{1, 2, 3, 255}}), {24, false, false, false});
  struct Case {
    const char* what;
    std::string colors, format, palName;
    std::string failure;
  } cases[] = {
      {"unknown output format", "256", "Uncompressed8", "Dune.pal",
       "Processing failed: OutputFormat_1 Uncompressed8 is not supported (only CompressedLZW555MM)"},
      {"output name with a folder", "256", "CompressedLZW555MM", "..\\Dune.pal",
       "Processing failed: the palette file name ..\\Dune.pal must be a file name without a folder"},
      {"output over the tool's log", "256", "CompressedLZW555MM", "MAKECMP.LOG",
       "Processing failed: the palette file name MAKECMP.LOG would replace the job's own files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteJob(c.colors, c.format, c.palName);
    TaskId task = RunUntilLogEnds();
    EXPECT_FALSE(HasLineStarting(Log(), "Done processing"));
    EXPECT_EQ(Lines(Log()).back(), c.failure);
    EXPECT_EQ(Close(task), 1);
  }
  EXPECT_FALSE(tmp_.Exists("Dune.pal"));  // nothing was written outside the job's folder
}

TEST_F(MakeCmpTest, OddJobValuesAreLoggedAndTheJobGoesOn) {
  WriteTexture("wood.tga", Solid(2, 2, {{1, 2, 3, 255}}), {24, false, false, false});
  for (const char* colors : {"999", "0", "-5", "1e999"}) {
    SCOPED_TRACE(colors);
    WriteJob(colors);
    ASSERT_TRUE(WriteINIString("CreatePalette", "IncludePalette", "Standard.pal", job_));
    TaskId task = RunUntilLogEnds();
    EXPECT_TRUE(HasLineStarting(Log(), std::string("NumberOfColors ") + colors + " is outside 1 to 256: using 256"));
    EXPECT_TRUE(HasLineStarting(Log(), "IncludePalette Standard.pal is not supported: ignored"));
    EXPECT_EQ(Lines(Log()).back(), "Done processing: TGA files read: 1, skipped: 0");
    EXPECT_EQ(Close(task), 0);
  }
}

TEST_F(MakeCmpTest, ClosedBeforeItsPromptItDoesNothing) {
  WriteJob();
  TaskId task = StartTask(*ToWindows(VPM_MAKECMP_EXE));
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
  EXPECT_EQ(Close(task), 0);
  EXPECT_FALSE(tmp_.Exists("Dune_ObjectTGA/makecmp.log"));
}

TEST_F(MakeCmpTest, WithoutAJobItSaysSoAndWaitsToBeClosed) {
  WritePrivateProfileStringA("Defaults", "IniFileName", nullptr, "makecmp.ini");
  TaskId task = StartTask(*ToWindows(VPM_MAKECMP_EXE));
  ASSERT_TRUE(WaitUntil([&] { return TitleOf(task).has_value(); }));
  EXPECT_TRUE(SendEnter(task));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(Close(task), 1);
  EXPECT_FALSE(tmp_.Exists("Dune_ObjectTGA/makecmp.log"));
}

TEST_F(MakeCmpTest, TerminationEndsItWhileItWaits) {
  WriteJob();
  TaskId task = RunUntilLogEnds();
  ASSERT_EQ(kill(TaskProcessId(task), SIGTERM), 0);  // SIGTERM alone, its input still open
  ASSERT_TRUE(WaitUntil([&] { return !TaskRunning(task); }));
  EXPECT_EQ(TaskExitCode(task), 0);
}
