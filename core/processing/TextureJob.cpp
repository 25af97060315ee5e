// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/TextureJob.h"

#include "app/Pause.h"
#include "controls/Main.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "ini/IniWriteScope.h"
#include "ini/NumberedSections.h"
#include "ini/ProfileFlush.h"
#include "ini/ValuePaths.h"
#include "platform/FileSystem.h"
#include "platform/ScratchFiles.h"
#include "platform/WinPath.h"
#include "processing/StepReport.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

void ReportMissing(AppState& s, const std::string& path) {
  FailStep(s, "Cannot find file:  " + path + "  Please verify your SLT files.");
}

// The job file's keys, in the order makecmp's users know them. The job file is made anew by every
// run, in a work folder made anew, and only the compiler of that run reads it: a crash costs
// nothing but the run, so it is not flushed to disk.
void WriteJobFile(const AppState& s) {
  const std::string& job = s.UserModelsINIfull;
  platform::AddScratchFile(job);
  const std::pair<const char*, std::string> palette[] = {{"TotalFileSets", "1"},
                                                         {"FileSet_1", "*.tga"},
                                                         {"IncludePalette", "NONE"},
                                                         {"NumberOfColors", "256"},
                                                         {"OutputPalFilename", s.PALfileName},
                                                         {"OutputCmpFilename", s.CMPfileName}};
  const std::pair<const char*, std::string> textures[] = {{"TotalFileSets", "1"},
                                                          {"FileSet_1", "*.tga"},
                                                          {"OutputFormat_1", "CompressedLZW555MM"},
                                                          {"OutputTexFilename_1", s.TEXfileName}};
  IniWriteScope writes(job);  // the keys reach the file in one write
  for (const auto& [key, value] : palette)
    if (!WriteINIString("CreatePalette", key, value, job)) throw RuntimeError(75);
  for (const auto& [key, value] : textures)
    if (!WriteINIString("TextureMap", key, value, job)) throw RuntimeError(75);
  if (!writes.Finish()) throw RuntimeError(75);
  FlushProfileCache(job);
}

// The job can be handed over once the job file on disk holds its last key; a preparation that
// failed hands nothing over.
bool JobReady(const AppState& s) {
  if (s.ProcessingError) return true;
  try {
    const std::string text = platform::ReadFile(s.UserModelsINIfull);
    const std::string line = "\nOutputTexFilename_1=" + s.TEXfileName;
    const size_t at = text.find(line);
    return at != std::string::npos && (at + line.size() == text.size() || text[at + line.size()] == '\r');
  } catch (...) {
    return false;  // not there (yet)
  }
}

}  // namespace

std::string MakeCmpExe() {
  return platform::AppPath() + "\\makecmp.exe";
}

void PathSet::Add(const std::string& path) {
  if (keys_.insert(UCase(path)).second) paths_.push_back(path);
}

std::vector<std::string> SltSet(const AppState& s, const FormView& main) {
  PathSet slts;
  const int n = main.ListCount(ctl::Main::lstSCNdata1);
  for (int i = 0; i < n; ++i)
    slts.Add(s.UserModelsPath + "\\" + GetElement(main.ListItem(ctl::Main::lstSCNdata1, i), "|", 0) + ".slt");
  return slts.Paths();
}

std::vector<std::string> TextureSet(const AppState& s, const std::vector<std::string>& slts,
                                    std::vector<std::string>* cuts) {
  PathSet textures;
  for (const std::string& slt : slts) {
    const std::string count = GetINIString("Materials", "NumberOfMaterials", slt);
    if (!count.empty() && !IsCountText(count))
      throw RuntimeError(kErrTypeMismatch, "NumberOfMaterials in " + slt + " is no number");
    const int64_t n = CLng(Val(count));
    // Materials 0 to n - 1, up to the last one that exists.
    const int64_t last = LastNumberedSection("Material - ", 0, n - 1, slt);
    for (int64_t i = 0; i <= last; ++i) {
      const std::string section = "Material - " + std::to_string(i);
      const std::string value = GetINIString(section, "TextureMap", slt);
      const std::string path = s.UserModelsPath + "\\" + value;
      // The texture is copied into the work folder under its own name: a value that leads out of
      // UserModels ("..", "/") names a file the job has no business with.
      if (platform::WinPathWithin(s.UserModelsPath, path))
        textures.Add(path);
      else if (cuts)
        cuts->push_back(OutsideFolderText(slt, section, "TextureMap", value, s.UserModelsPath) +
                        "  Please verify your SLT files.");
    }
    if (last < n - 1 && cuts)
      cuts->push_back(CountCutText("NumberOfMaterials", count, slt, last >= 0 ? "Material - " + CStr(last) : ""));
  }
  return textures.Paths();
}

void ProcessMakeCMPfiles(AppState& s, FormView& main) {
  try {
    if (!platform::FileExists(MakeCmpExe())) {
      FailStep(s, kMakeCmpMissing);
    } else {
      const std::vector<std::string> slts = SltSet(s, main);
      for (const std::string& slt : slts)
        if (!platform::FileExists(slt)) ReportMissing(s, slt);
      if (!s.ProcessingError) {
        std::vector<std::string> cuts;
        const std::vector<std::string> textures = TextureSet(s, slts, &cuts);
        for (const std::string& cut : cuts) FailStep(s, cut);
        if (platform::FolderExists(s.ObjectTGAfolder)) platform::DeleteFolder(s.ObjectTGAfolder);
        platform::CreateFolder(s.ObjectTGAfolder);
        for (const std::string& texture : textures) {
          if (platform::FileExists(texture))
            // Gathered anew by every run, for the compiler only: not flushed to disk.
            platform::CopyFile(texture, s.ObjectTGAfolder + "\\" + GetFileName(texture), true, /*sync=*/false);
          else
            ReportMissing(s, texture);
        }
        if (!s.ProcessingError) WriteJobFile(s);
      }
    }
    if (platform::FileExists(s.UserModelsINIfull)) FlushProfileCache(s.UserModelsINIfull);
    PauseUntil(2000, [&] { return JobReady(s); });
  } catch (...) {
    FailStep(s, UnexpectedErrorBlock("ProcessMakeCMPfiles", CurrentError()));
  }
  if (s.ProcessingError) {
    try {
      LogStatusSection(s);
    } catch (...) {
      // The log reports its own write failures; the run already stops here.
    }
  }
}

}  // namespace vpm
