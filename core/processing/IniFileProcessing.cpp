// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/IniFileProcessing.h"

#include <set>
#include <stdexcept>
#include <vector>

#include "controls/Main.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "ini/IniSections.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "processing/StepReport.h"
#include "processing/TempIniFile.h"
#include "project/SkyCubes.h"
#include "runtime/Conversions.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

constexpr const char* kSection = "ResourceFiles";

struct StepFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Require(bool ok, const char* text) {
  if (!ok) throw StepFailure(text);
}

std::string FileSetKey(int n) {
  return "FileSet_" + CStr(n);
}

// Every distinct SoundResourceFile of the Sound INI file in the order first met, compared
// without regard to case (the spelling met first is kept).
std::vector<std::string> DistinctSounds(const AppState& s) {
  FlushProfileCache(s.SoundINIfull);
  std::vector<std::string> sounds;
  std::set<std::string> seen;
  // Every section name, not only those that fit a fixed buffer: a sound left out here would be
  // missing from the track's files without any message.
  for (const std::string& name : ReadINISectionNames(s.SoundINIfull)) {
    if (name.empty()) break;
    const std::string resource = GetINIString(name, "SoundResourceFile", s.SoundINIfull);
    if (!resource.empty() && seen.insert(UCase(resource)).second) sounds.push_back(resource);
  }
  return sounds;
}

void Build(AppState& s, FormView& f, TempIniFile& ini) {
  const std::string section = kSection;
  auto write = [&](const std::string& key, const std::string& value) { return ini.Write(section, key, value); };
  auto copyKey = [&](const std::string& key) { return write(key, GetINIString(kSection, key, s.INIfileFull)); };
  std::string line;  // one buffer for every log line of a file set
  auto logAdding = [&](const std::string& key, const std::string& value) {
    if (!s.GenerateLogFile) return;
    line.assign("Adding --------------> ");
    line += key;
    line += '=';
    line += value;
    LogLine(s, line);
  };

  const std::string cube = f.Text(ctl::Main::comboCubeFile);
  const bool cubeSet = !cube.empty() && !CheckInternalCUBfile(cube);
  const bool hiDef = f.Value(ctl::Main::chkHiDefTrack) == 1;
  const int models = f.ListCount(ctl::Main::lstSCNdata2);
  const bool textures = s.SLTcount > 0;
  const int total = 7 + (cubeSet ? 1 : 0) + (hiDef ? 1 : 0) + models + (textures ? 2 : 0);
  Require(write("TotalFileSets", CStr(total)), "Error in ProcessINIfile.  Cannot write TotalFileSets in TempINIfull.");
  // The folder path is copied whole: cut at the ordinary read's 254 characters it would name
  // another folder.
  Require(write("RootPath", GetINIStringWhole(kSection, "RootPath", s.INIfileFull)),
          "Error in ProcessINIfile.  Cannot write RootPath in TempINIfull.");
  bool ok = true;
  for (int i = 1; i <= 5; ++i)
    if (!copyKey(FileSetKey(i))) ok = false;
  Require(ok, "Error in ProcessINIfile.  Cannot write FileSets 1-5 in TempINIfull.");

  // Baja and Enduro tracks take every texture of the FileSet_5 palette and the sky's S texture.
  const bool bajaOrEnduro = s.EventType >= 4;
  const std::string base5 = GetFileNameNoExt(GetINIString(kSection, "FileSet_5", s.INIfileFull));
  std::string set6 = GetINIString(kSection, "FileSet_6", s.INIfileFull);
  if (UCase(GetFileExt(set6)) == "TGA" && bajaOrEnduro) {
    set6 = base5 + "*.tga";
    LogLine(s, "Baja/Enduro Update --> FileSet_6=" + set6);
  }
  Require(write("FileSet_6", set6), "Error in ProcessINIfile.  Cannot write FileSet_6 in TempINIfull.");
  std::string set7 = GetINIString(kSection, "FileSet_7", s.INIfileFull);
  if (UCase(GetFileExt(set7)) == "TGA" && bajaOrEnduro) {
    set7 = GetFileNameNoExt(set7) + "S.tga";
    LogLine(s, "Baja/Enduro Update --> FileSet_7=" + set7);
  }
  Require(write("FileSet_7", set7), "Error in ProcessINIfile.  Cannot write FileSet_7 in TempINIfull.");
  Require(copyKey("OutputFilename"), "Error in ProcessINIfile.  Cannot write OutputFilename in TempINIfull.");

  int n = 8;
  if (cubeSet) {
    logAdding("FileSet_8", cube);
    Require(write("FileSet_8", cube), "Error in ProcessINIfile.  Cannot write FileSet_8 in TempINIfull.");
    n = 9;
  }
  if (hiDef) {
    const std::string tdf = s.ProjectName + ".tdf";
    Require(write(FileSetKey(n), tdf), "Error in ProcessINIfile.  Cannot add TDF file in TempINIfull.");
    logAdding(FileSetKey(n), tdf);
    ++n;
  }
  // A file set per model, the key and the value made in the same two buffers each time; the
  // text is given room for them all at once (an estimate: room not written to costs nothing).
  std::string key, copy;
  if (models > 0) {
    const size_t item = s.UserModelsPath.size() + f.ListItem(ctl::Main::lstSCNdata2, 0).size() + 48;
    ini.Reserve(static_cast<size_t>(models) * item * 5 / 4 + 65536);
  }
  for (int j = 0; j < models; ++j) {
    key.assign("FileSet_");
    key += CStr(n + j);
    copy.assign(s.UserModelsPath);
    copy += '\\';
    copy += f.ListItem(ctl::Main::lstSCNdata2, j);
    if (!write(key, copy)) ok = false;
    logAdding(key, copy);
  }
  Require(ok, "Error in ProcessINIfile.  Cannot write FileSets in TempINIfull.");
  if (textures) {
    const std::string cmp = s.ProjectName + ".cmp", tex = s.ProjectName + ".tex";
    Require(write(FileSetKey(n + models), cmp), "Error in ProcessINIfile.  Cannot write CMP in TempINIfull.");
    logAdding(FileSetKey(n + models), cmp);
    Require(write(FileSetKey(n + models + 1), tex), "Error in ProcessINIfile.  Cannot write TEX in TempINIfull.");
    logAdding(FileSetKey(n + models + 1), tex);
  }
  if (!platform::FileExists(s.SoundINIfull)) return;

  const std::vector<std::string> sounds = DistinctSounds(s);
  if (sounds.empty()) return;
  // The sounds follow the last file set written above, whatever the two counts say.
  int m = n + models + (textures ? 2 : 0);
  for (const std::string& sound : sounds) {
    if (!write(FileSetKey(m), sound + ".wav")) ok = false;
    logAdding(FileSetKey(m), sound + ".wav");
    ++m;
  }
  Require(ok, "Error in ProcessINIfile.  Cannot write WAV files in TempINIfull.");
  Require(write("TotalFileSets", CStr(m - 1)), "Error in ProcessINIfile.  Cannot update TotalFileSets in TempINIfull.");
}

}  // namespace

void ProcessINIfile(AppState& s, FormView& main) {
  // The file is built in memory and written once: written key by key it was rewritten whole for
  // every file set. The bytes are those the writes one by one leave.
  TempIniFile ini(s.TempINIfull);
  try {
    OpenLogSection(s, "Processing INI file updates...");
    platform::WriteFileAtomic(s.TempINIfull, "");
    ini.Load();
    Build(s, main, ini);
    ini.Save();
    FlushProfileCache(s.TempINIfull);
    if (s.GenerateLogFile) s.StatusMessage = "Complete.";
  } catch (const StepFailure& failure) {
    FailStep(s, failure.what());
  } catch (...) {
    FailStep(s, UnexpectedErrorBlock("ProcessINIfile", CurrentError()));
  }
  ini.SaveQuietly();
  try {
    CloseLogSection(s);
  } catch (...) {
    // After a failure of the step itself its message is the one that counts.
    if (!s.ProcessingError) FailStep(s, UnexpectedErrorBlock("ProcessINIfile", CurrentError()));
  }
}

}  // namespace vpm
