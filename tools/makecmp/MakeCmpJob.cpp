// SPDX-License-Identifier: GPL-3.0-or-later
#include "MakeCmpJob.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "textures/CmpFile.h"
#include "textures/PalFile.h"
#include "textures/Palette.h"
#include "textures/TexFile.h"
#include "textures/Tga.h"

#ifndef MAKECMP_VERSION
#define MAKECMP_VERSION "1.0"
#endif

namespace makecmp {
namespace {

using namespace vpm;
using namespace vpm::textures;

constexpr int kDefaultColors = 256;
constexpr size_t kMaxTexturesPerFile = 65535;
constexpr int kMaxFileSets = 999;

// A job step that cannot go on: the job ends with "Processing failed: " and this text.
struct JobFailure {
  std::string reason;
};

class Log {
 public:
  Log(std::string path, std::function<void(const std::string&)> echo) : path_(std::move(path)), echo_(std::move(echo)) {}

  // Starts the log afresh with its heading lines (the tool has shown them already).
  void Start(const std::vector<std::string>& heading) {
    std::string text;
    for (const auto& line : heading) text += line + "\r\n";
    platform::WriteFileAtomic(path_, text);
  }
  // Adds one line (one write, so a reader sees whole lines).
  void Line(const std::string& line) {
    platform::AppendFile(path_, line + "\r\n");
    if (echo_) echo_(line);
  }

 private:
  std::string path_;
  std::function<void(const std::string&)> echo_;
};

// One texture of the job's folder, read once however many file sets name it.
struct Texture {
  std::string name;
  std::optional<Image> image;  // empty when the file was damaged or unreadable
};

class Job {
 public:
  Job(std::string jobFile, std::string folder, Log& log, const std::function<bool()>& stop)
      : jobFile_(std::move(jobFile)), folder_(std::move(folder)), log_(log), stop_(stop) {}

  JobResult Run() {
    if (!platform::FileExists(jobFile_)) throw JobFailure{"cannot find the job file " + jobFile_};
    CreatePalette();
    TextureMaps();
    result_.done = true;
    return result_;
  }

 private:
  std::string Key(const char* section, const std::string& key) { return GetINIString(section, key, jobFile_); }

  // A number rounded to a whole number and held to lo..hi + 1, hi + 1 standing for any value
  // above hi (including one too large for the runtime's conversion).
  static int Whole(const std::string& text, int lo, int hi) {
    try {
      return static_cast<int>(std::clamp(RoundHalfEven(Val(text)), static_cast<double>(lo), static_cast<double>(hi) + 1));
    } catch (const RuntimeError&) {
      return hi + 1;
    }
  }

  // A count key, held to 0..kMaxFileSets.
  int Count(const char* section, const std::string& key) {
    return std::min(Whole(Key(section, key), 0, kMaxFileSets), kMaxFileSets);
  }

  // An output name is a file name in the job's folder, nothing else.
  std::string OutputPath(const std::string& name, const char* what) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty()) throw JobFailure{std::string("no name given for the ") + what};
    if (trimmed.find_first_of("\\/:") != std::string::npos || trimmed == "." || trimmed == "..")
      throw JobFailure{std::string("the ") + what + " name " + trimmed + " must be a file name without a folder"};
    if (EqualsNoCase(trimmed, "makecmp.log") || EqualsNoCase(trimmed, GetFileName(jobFile_)))
      throw JobFailure{std::string("the ") + what + " name " + trimmed + " would replace the job's own files"};
    return platform::JoinWinPath(folder_, trimmed);
  }

  void WriteOutput(const std::string& path, const std::string& bytes) {
    try {
      platform::WriteFileAtomic(path, bytes);
    } catch (const RuntimeError& e) {
      throw JobFailure{"cannot write " + path + ": " + e.description() + " (" + CStr(e.number()) + ")"};
    }
  }

  // The textures of the file sets "FileSet_1" .. "FileSet_<TotalFileSets>" of a section; a
  // texture several sets name counts once.
  std::vector<const Texture*> FileSets(const char* section) {
    std::vector<const Texture*> all;
    const int total = Count(section, "TotalFileSets");
    for (int i = 1; i <= total; ++i) {
      for (const Texture* t : OneSet(section, i)) {
        bool seen = false;
        for (const Texture* s : all) seen = seen || s == t;
        if (!seen) all.push_back(t);
      }
    }
    return all;
  }

  // The textures of one file set ("FileSet_<i>"), a wildcard pattern of the job's folder, in
  // name order; each file is read at its first use.
  std::vector<const Texture*> OneSet(const char* section, int i) {
    std::vector<const Texture*> set;
    const std::string pattern = Trim(Key(section, "FileSet_" + CStr(i)));
    if (pattern.empty() || pattern.find_first_of("\\/:") != std::string::npos) {
      log_.Line("FileSet_" + CStr(i) + " of [" + section + "] is not a file pattern of the job's folder: ignored");
      return set;
    }
    for (const auto& name : platform::ListFiles(platform::JoinWinPath(folder_, pattern))) set.push_back(Read(name));
    return set;
  }

  const Texture* Read(const std::string& name) {
    const std::string key = UCase(name);
    auto found = textures_.find(key);
    if (found != textures_.end()) return &found->second;
    if (stop_ && stop_()) throw StopRequested{};
    Texture t{name, std::nullopt};
    try {
      TgaResult r = ReadTga(platform::ReadFile(platform::JoinWinPath(folder_, name)));
      if (r.ok) {
        log_.Line("Read " + name + ": " + CStr(r.image.width) + " x " + CStr(r.image.height) + ", " +
                  CStr(r.format.bitsPerPixel) + " bits, " + (r.format.rle ? "run-length encoded" : "uncompressed"));
        t.image = std::move(r.image);
        ++result_.texturesRead;
      } else {
        log_.Line("Skipped " + name + ": damaged TGA file (" + r.error + ")");
        ++result_.texturesSkipped;
      }
    } catch (const RuntimeError& e) {
      log_.Line("Skipped " + name + ": cannot read it (" + e.description() + ")");
      ++result_.texturesSkipped;
    }
    return &textures_.emplace(key, std::move(t)).first->second;
  }

  void CreatePalette() {
    constexpr const char* kSection = "CreatePalette";
    const std::string palName = Key(kSection, "OutputPalFilename");
    const std::string cmpName = Key(kSection, "OutputCmpFilename");
    const std::string include = Trim(Key(kSection, "IncludePalette"));
    const std::string colorsText = Trim(Key(kSection, "NumberOfColors"));
    std::vector<const Texture*> set = FileSets(kSection);
    if (set.empty() && palName.empty() && cmpName.empty()) return;  // no palette asked for

    int colors = colorsText.empty() ? kDefaultColors : Whole(colorsText, 0, 256);
    if (colors < 1 || colors > 256) {
      log_.Line("NumberOfColors " + colorsText + " is outside 1 to 256: using " + CStr(kDefaultColors));
      colors = kDefaultColors;
    }
    if (!include.empty() && !EqualsNoCase(include, "NONE"))
      log_.Line("IncludePalette " + include + " is not supported: ignored");

    const std::string palPath = OutputPath(palName, "palette file");
    const std::string cmpPath = OutputPath(cmpName, "palette-mapped file");
    ColorHistogram histogram;
    std::vector<const Texture*> good;
    for (const Texture* t : set) {
      if (!t->image) continue;
      histogram.Add(*t->image);
      good.push_back(t);
    }
    if (good.empty()) {
      log_.Line("No readable textures for the palette: " + palName + " and " + cmpName + " not written");
      return;
    }
    if (good.size() > kMaxTexturesPerFile) throw JobFailure{"more than 65535 textures for " + cmpName};
    std::vector<Rgb> palette = BuildPalette(histogram, colors);
    WriteOutput(palPath, WritePal(palette));
    log_.Line("Wrote " + palName + ": " + CStr(static_cast<int64_t>(palette.size())) + " colours (" +
              CStr(static_cast<int64_t>(histogram.Size())) + " distinct colours in the textures)");

    CmpContents cmp;
    cmp.palette = palette;
    PaletteMapper mapper(palette);
    for (const Texture* t : good) {
      if (stop_ && stop_()) throw StopRequested{};
      cmp.textures.push_back({t->name, t->image->width, t->image->height, mapper.MapImage(*t->image)});
    }
    WriteOutput(cmpPath, WriteCmp(cmp));
    log_.Line("Wrote " + cmpName + ": textures as palette indices: " + CStr(static_cast<int64_t>(good.size())));
  }

  void TextureMaps() {
    constexpr const char* kSection = "TextureMap";
    const int total = Count(kSection, "TotalFileSets");
    for (int i = 1; i <= total; ++i) {
      const std::string n = CStr(i);
      const std::string format = Trim(Key(kSection, "OutputFormat_" + n));
      const std::string texName = Key(kSection, "OutputTexFilename_" + n);
      if (!EqualsNoCase(format, kTexFormatLzw555Mipmapped))
        throw JobFailure{"OutputFormat_" + n + " " + format + " is not supported (only " +
                         kTexFormatLzw555Mipmapped + ")"};
      const std::string texPath = OutputPath(texName, "texture file");
      std::vector<TexEntry> entries;
      for (const Texture* t : OneSet(kSection, i)) {
        if (!t->image) continue;
        if (stop_ && stop_()) throw StopRequested{};
        entries.push_back(EncodeTexture(t->name, *t->image));
      }
      if (entries.empty()) {
        log_.Line("No readable textures for " + texName + ": not written");
        continue;
      }
      if (entries.size() > kMaxTexturesPerFile) throw JobFailure{"more than 65535 textures for " + texName};
      WriteOutput(texPath, WriteTex(entries));
      log_.Line("Wrote " + texName + ": " + kTexFormatLzw555Mipmapped + " textures: " +
                CStr(static_cast<int64_t>(entries.size())));
    }
  }

  std::string jobFile_;
  std::string folder_;
  Log& log_;
  const std::function<bool()>& stop_;
  std::map<std::string, Texture> textures_;  // by upper-case name
  JobResult result_;
};

// Messages of the core's INI functions go into the log.
class LogMessenger : public Messenger {
 public:
  explicit LogMessenger(Log& log) : log_(log) {}
  MsgAnswer Show(const Message& message) override {
    log_.Line("Error: " + Substitute(Substitute(message.text, "\r", " "), "\n", " "));
    return FirstButton(message.buttons);
  }

 private:
  Log& log_;
};

}  // namespace

std::string TitleLine() { return std::string("ColorMapper and TextureMap processor ") + MAKECMP_VERSION + " (VPM stand-in)"; }

JobResult RunJob(const std::string& jobFile, const std::function<void(const std::string&)>& echo,
                 const std::function<bool()>& stop) {
  JobResult result;
  auto absolute = platform::AbsoluteWinPath(jobFile);
  const std::string folder = absolute ? GetFilePath(*absolute) : std::string();
  if (!absolute || folder.empty() || !platform::FolderExists(folder)) {
    result.failure = "the job file's folder does not exist: " + jobFile;
    if (echo) echo("Processing failed: " + result.failure);
    return result;
  }
  Log log(platform::JoinWinPath(folder, "makecmp.log"), echo);
  try {
    log.Start({TitleLine(), "Job file: " + *absolute});
    LogMessenger messenger(log);
    ScopedMessenger scoped(&messenger);
    result = Job(*absolute, folder, log, stop).Run();
    log.Line("Done processing: TGA files read: " + CStr(result.texturesRead) +
             ", skipped: " + CStr(result.texturesSkipped));
  } catch (const JobFailure& f) {
    result.done = false;
    result.failure = f.reason;
    try {
      log.Line("Processing failed: " + f.reason);
    } catch (const RuntimeError&) {
    }
  } catch (const RuntimeError& e) {  // a file operation failed, possibly the log itself
    result.done = false;
    result.failure = e.description() + " (" + CStr(e.number()) + ")";
    try {
      log.Line("Processing failed: " + result.failure);
    } catch (const RuntimeError&) {
      if (echo) echo("Processing failed: cannot write the log in " + folder + ": " + result.failure);
    }
  }
  return result;
}

}  // namespace makecmp
