// SPDX-License-Identifier: GPL-3.0-or-later
// The processing fuzz case: one `vpm process` run on a project made from the input, then the
// no-loss rule (see ReaderFuzzCases.h).
//
// The rule, with the input read by a reader of its own (so a fault of the program's readers is
// not taken for the truth): a section header is a line "[Name]" (blanks around it allowed, none
// inside the brackets, printable ASCII names); a key is the trimmed printable text before the
// first "=" of a line in such a section, whatever bytes its value holds (a value in the 8-bit code
// page, which processing may copy from one file into another, is no reason to leave its key out). Lines of any other
// shape are not checked, nor the keys after a header of another shape. Then:
//  - a run that does not complete leaves the SCN, INI and PRJ files byte for byte as they were;
//  - a completed run keeps every key of the SCN file's sections, except what processing rebuilds:
//    the animation sections (the start-gate and 30-second-man block replaces them), the static
//    sound sections and [Sounds] NumStaticSounds (taken from the Sound INI file), and the model
//    sections other than Model1 .. ModelN, N the scene's NumberOfStaticModels (only those are
//    copied); the INI file's [ResourceFiles] keeps RootPath, TotalFileSets, FileSet_1 to
//    FileSet_7 and OutputFilename (the rest of the file is rebuilt); the Sound INI file keeps
//    every key;
//  - every file of a completed run can be processed again: a second run completes and keeps what
//    the first one wrote by the same rule.
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "headless/ProcessCommand.h"
#include "ini/IniStore.h"
#include "support/ProjectFixture.h"
#include "support/ReaderFuzzCases.h"
#include "support/RegistryFixture.h"
#include "support/TempDir.h"

namespace vpm::test {
namespace {

constexpr const char* kSeparator = "\n%%%%\n";

using Keys = std::map<std::string, std::set<std::string>>;  // section -> keys, both upper case

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool Printable(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c >= 0x7F) return false;
  return true;
}

// The sections and keys of an INI text by the rule above.
Keys ReadKeys(const std::string& text) {
  Keys keys;
  std::string section;  // "" while in no checked section
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    const std::string t = Trim(line);
    if (!t.empty() && t[0] == '[') {
      section.clear();
      if (t.size() < 3 || t.back() != ']' || !Printable(t)) continue;
      const std::string name = t.substr(1, t.size() - 2);
      if (name.find_first_of("[]") != std::string::npos || Trim(name) != name) continue;
      section = Upper(name);
      keys[section];
      continue;
    }
    const size_t eq = line.find('=');
    if (section.empty() || eq == std::string::npos || !Printable(line.substr(0, eq))) continue;
    const std::string key = Trim(line.substr(0, eq));
    if (key.empty() || key[0] == ';' || key[0] == '[') continue;
    keys[section].insert(Upper(key));
  }
  return keys;
}

// NumberOfStaticModels of the first [StaticModels] section, when it is a plain number.
long ModelCount(const std::string& scn) {
  std::istringstream in(scn);
  std::string line;
  bool inModels = false;
  while (std::getline(in, line, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = Trim(line);
    if (!t.empty() && t[0] == '[') {
      if (inModels) return 0;
      inModels = Upper(t) == "[STATICMODELS]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inModels || eq == std::string::npos || Upper(Trim(line.substr(0, eq))) != "NUMBEROFSTATICMODELS") continue;
    const std::string value = Trim(line.substr(eq + 1));
    if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(value);
  }
  return 0;
}

// Whether processing may drop an SCN section, or one of its keys, by the rule above.
bool ScnSectionRebuilt(const std::string& section, long models) {
  if (section.find("ANIMATION") != std::string::npos) return true;
  if (section.find("SOUNDS") != std::string::npos) return false;
  if (section.find("STATICSOUND") != std::string::npos) return true;
  if (section == "STATICMODELS") return false;
  if (section.find("MODEL") == std::string::npos) return false;
  const std::string number = section.substr(0, 5) == "MODEL" ? section.substr(5) : "";
  if (number.empty() || number.size() > 6 || number[0] == '0' ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return true;
  return std::stol(number) > models;
}

std::string Missing(const std::string& file, const std::string& section, const std::string& key) {
  return "processing lost [" + section + "]" + (key.empty() ? "" : " " + key) + " of the " + file;
}

std::string CheckScn(const std::string& before, const std::string& after) {
  const long models = ModelCount(before);
  const Keys out = ReadKeys(after);
  for (const auto& [section, keys] : ReadKeys(before)) {
    if (ScnSectionRebuilt(section, models)) continue;
    const auto found = out.find(section);
    if (found == out.end()) return Missing("SCN file", section, "");
    for (const std::string& key : keys)
      if (!found->second.count(key) && !(section.find("SOUNDS") != std::string::npos && key == "NUMSTATICSOUNDS"))
        return Missing("SCN file", section, key);
  }
  return "";
}

std::string CheckIni(const std::string& before, const std::string& after) {
  const Keys in = ReadKeys(before), out = ReadKeys(after);
  const auto resources = in.find("RESOURCEFILES");
  if (resources == in.end()) return "";
  std::set<std::string> kept = {"ROOTPATH", "TOTALFILESETS", "OUTPUTFILENAME"};
  for (int i = 1; i <= 7; ++i) kept.insert("FILESET_" + std::to_string(i));
  const auto found = out.find("RESOURCEFILES");
  for (const std::string& key : resources->second)
    if (kept.count(key) && (found == out.end() || !found->second.count(key)))
      return Missing("INI file", "RESOURCEFILES", key);
  return "";
}

std::string CheckSound(const std::string& before, const std::string& after) {
  const Keys out = ReadKeys(after);
  for (const auto& [section, keys] : ReadKeys(before)) {
    const auto found = out.find(section);
    if (found == out.end()) return Missing("Sound INI file", section, "");
    for (const std::string& key : keys)
      if (!found->second.count(key)) return Missing("Sound INI file", section, key);
  }
  return "";
}

struct Files {
  std::string prj, scn, ini, sound;
};

Files ReadFiles(const ProjectFixture& p) {
  return {p.Read(".prj"), p.Read(".scn"), p.Read(".ini"), p.Read("_Sound.ini")};
}

// One run and the rule between the files before and after it. `completed` tells how it ended.
std::string RunAndCheck(const ProjectFixture& p, const std::vector<std::string>& args, bool& completed) {
  const Files before = ReadFiles(p);
  std::ostringstream out, err;
  const int code = RunProcessCommand(args, out, err);
  FlushIniWrites();
  ClearSectionsCache();
  const Files after = ReadFiles(p);
  completed = code == kExitComplete;
  if (!completed) {
    if (after.scn != before.scn) return "a run that did not complete changed the SCN file: " + err.str();
    if (after.ini != before.ini) return "a run that did not complete changed the INI file: " + err.str();
    if (after.prj != before.prj) return "a run that did not complete changed the PRJ file: " + err.str();
    return CheckSound(before.sound, after.sound);
  }
  if (after.prj != before.prj) return "a run without --update-prj changed the PRJ file";
  for (const std::string& failure :
       {CheckScn(before.scn, after.scn), CheckIni(before.ini, after.ini), CheckSound(before.sound, after.sound)})
    if (!failure.empty()) return failure;
  return "";
}

// The registered game and editor of the fuzz world, made once per world.
void PrepareWorld(const TempDir& world) {
  static std::set<std::string> prepared;
  if (!prepared.insert(world.Native()).second) return;
  world.Write("Game/MCM2.exe", "");
  std::filesystem::create_directories(world.Native("Editor/UserModels"));
  RegisterInstallation(world.Win("Game"), world.Win("Editor"));
  WriteUserRegistry({{"Software\\Velloran Project Manager\\Settings", "RunFileChecker", "0"}});
}

}  // namespace

std::string RunPipelineFuzzCase(const uint8_t* data, size_t size, const TempDir& world) {
  if (size == 0) return "";
  PrepareWorld(world);
  const uint8_t flags = data[0];
  std::vector<std::string> parts;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (size_t start = 0;;) {
    const size_t end = rest.find(kSeparator, start);
    parts.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos || parts.size() == 3) break;
    start = end + std::string(kSeparator).size();
  }

  std::error_code ec;
  std::filesystem::remove_all(world.Native("Dune"), ec);
  ProjectFixture p(world, "Dune");
  if (!parts[0].empty()) p.ScnText(parts[0]);
  if (parts.size() > 1) p.IniText(parts[1]);
  if (parts.size() > 2) {
    p.SoundText(parts[2]);
  } else if (flags & 1) {
    p.Sound("Sounds", "NumStaticSounds", "1")
        .Sound("StaticSound1", "SoundType", "Emitter")
        .Sound("StaticSound1", "Position", "1701.0,200.0,801.0")
        .Sound("StaticSound1", "SoundResourceFile", "crowd1")
        .Sound("StaticSound1", "SoundMaxDistance", "200.0")
        .Sound("StaticSound1", "SoundMinDistance", "20.0")
        .Sound("StaticSound1", "SoundLooping", "T")
        .Sound("StaticSound1", "SoundForce2D", "F")
        .Sound("Model1", "SoundResourceFile", "engine1")
        .Sound("Model1", "SoundMaxDistance", "150.0")
        .Sound("Model1", "SoundMinDistance", "10.0")
        .Sound("Model1", "SoundLooping", "T")
        .Sound("Model1", "SoundForce2D", "F");
  }
  std::vector<std::string> args = {p.Write(), "--no-textures"};
  if (flags & 2) args.insert(args.end(), {"--fog", "10,20,30"});
  if (flags & 4) args.insert(args.end(), {"--ambient", "50"});
  if (flags & 8) args.insert(args.end(), {"--sun", "90,45"});
  if (flags & 16) args.push_back("--start-gate");
  if (flags & 32) args.insert(args.end(), {"--crowd", "off"});
  if (flags & 64) args.push_back("--30sec-man");
  FlushIniWrites();
  ClearSectionsCache();

  bool completed = false;
  if (std::string failure = RunAndCheck(p, args, completed); !failure.empty()) return failure;
  if (!completed) return "";
  if (std::string failure = RunAndCheck(p, args, completed); !failure.empty()) return "second run: " + failure;
  if (!completed) return "the files of a completed run could not be processed again";
  return "";
}

}  // namespace vpm::test
