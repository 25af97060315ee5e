// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/SoundAutoGenerate.h"

#include <random>
#include <vector>

#include "app/ProjectRunLock.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/IniWriteScope.h"
#include "ini/NumberedSections.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "project/LeadingNumber.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"
#include "sounds/SoundIniEdit.h"
#include "sounds/SoundIniWrite.h"

namespace vpm {

const char* const kStaticSoundKeys[7] = {"SoundType",        "Position",     "SoundResourceFile", "SoundMaxDistance",
                                         "SoundMinDistance", "SoundLooping", "SoundForce2D"};
const char* const kObjectSoundKeys[4] = {"SoundMaxDistance", "SoundMinDistance", "SoundLooping", "SoundForce2D"};

namespace {

const char* const kNoSoundINI =
    "No Sound INI file found.  Attempting to Auto-generate Sound INI file to match your project settings.";

// A count read from the file as a whole number: non-numbers read 0, halves go to even.
int32_t CountOf(const std::string& text) {
  const double v = LeadingNumber(text);
  if (!(v > 0)) return 0;
  return CLng(v);
}

// Writes a value into the Sound INI file; a write the file refuses is an error, not a silence.
void Put(const std::string& section, const std::string& key, const std::string& value, const std::string& file) {
  PutSoundINIString(section, key, value, file);
}

struct SoundValue {
  std::string section, key, value;
};

// The SCN file's sounds, read in one pass over the SCN file: the static sound count (when above
// 0), the seven keys of each counted static sound, then the five sound keys of each model that
// has a sound. Reading one file at a time keeps the INI engine's section cache on it; reads
// that alternate between two large files would rebuild it at every read.
struct SceneSounds {
  std::string count;               ///< NumStaticSounds as written, "" when not above 0
  std::vector<SoundValue> values;  ///< empty values included
  size_t firstModelValue = 0;      ///< where the model sounds start in `values`
  std::string cut;                 ///< the message when the count reaches past the last section
};

// The last model a model count reaches in the SCN file: models beyond it have no sound.
int64_t LastModel(const AppState& s) {
  const int32_t models = CountOf(GetINIString("StaticModels", "NumberOfStaticModels", s.SCNfileFull));
  return LastNumberedSection("Model", 1, models, s.SCNfileFull);
}

SceneSounds ReadSceneSounds(const AppState& s) {
  SceneSounds out;
  const std::string count = GetINIString("Sounds", "NumStaticSounds", s.SCNfileFull);
  if (!count.empty() && LeadingNumber(count) > 0) {
    out.count = count;
    // Sections missing inside the count read as empty values, so an ordinary count and the
    // generated sections agree; a count past kWholeCountLimit ends at the last section there is.
    const int32_t n = CountOf(count);
    const int64_t last = n <= kWholeCountLimit ? n : LastNumberedSection("StaticSound", 1, n, s.SCNfileFull);
    if (last < n)
      out.cut = CountCutText("NumStaticSounds", count, s.SCNfileFull, last > 0 ? "StaticSound" + CStr(last) : "") +
                "  Only the sections there are go into the Sound INI file.";
    for (int64_t i = 1; i <= last; ++i) {
      const std::string section = "StaticSound" + CStr(i);
      for (const char* key : kStaticSoundKeys)
        out.values.push_back({section, key, GetINIString(section, key, s.SCNfileFull)});
    }
  }
  out.firstModelValue = out.values.size();
  const int64_t models = LastModel(s);
  const NumberedINIStrings sounds("Model", "SoundResourceFile", models, s.SCNfileFull);
  for (int64_t m = 1; m <= models; ++m) {
    const std::string sound = sounds(m);
    if (sound.empty()) continue;
    const std::string section = "Model" + CStr(m);
    out.values.push_back({section, "SoundResourceFile", sound});
    for (const char* key : kObjectSoundKeys)
      out.values.push_back({section, key, GetINIString(section, key, s.SCNfileFull)});
  }
  return out;
}

// A temporary beside the Sound INI file, named so that one left by a run killed midway is
// removed by the next run on the folder (platform::IsOurTemporaryName).
std::string GenerationTemporary(const std::string& soundINI) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
  std::string temp;
  do {
    temp = soundINI + ".vpm-tmp-";
    for (int i = 0; i < 6; ++i) temp += letters[pick(random)];
  } while (platform::FileExists(temp));
  return temp;
}

// The file is built whole under a temporary name and then renamed into place: a run stopped
// midway leaves no partial Sound INI file, which the next opening would take for a finished one.
void Generate(const AppState& s) {
  const std::string temp = GenerationTemporary(s.SoundINIfull);
  try {
    platform::WriteFileAtomic(temp, "");
    const SceneSounds scene = ReadSceneSounds(s);
    // Only the generated file loses by the cut (the empty sections past the last one); an update
    // never writes empty values.
    if (!scene.cut.empty()) MsgBox(scene.cut, MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
    {
      // The keys are collected and written to the temporary in one go.
      IniWriteScope writes(temp);
      if (!scene.count.empty()) Put("Sounds", "NumStaticSounds", scene.count, temp);
      for (size_t i = 0; i < scene.values.size(); ++i) {
        if (i == scene.firstModelValue && !scene.count.empty()) FlushProfileCache(temp);
        const SoundValue& v = scene.values[i];
        Put(v.section, v.key, v.value, temp);
      }
      if (!writes.Finish()) SoundINIWriteRefused(temp);
    }
    FlushProfileCache(temp);
    if (!FlushPendingWritesFor(temp)) throw RuntimeError(kErrPathFileAccess);
    platform::ReplaceFile(temp, s.SoundINIfull);
    FlushProfileCache(s.SoundINIfull);
  } catch (...) {
    try {
      FlushPendingWritesFor(temp);
      if (platform::FileExists(temp)) platform::DeleteFile(temp);
    } catch (...) {
    }
    throw;
  }
}

// The SCN file's values win where they are non-empty and differ exactly from the Sound INI
// file's; an empty SCN value never erases one. Everything is compared before anything is
// written, so a run of changes to a large file costs one rewrite.
void UpdateFile(const AppState& s) {
  SceneSounds scene = ReadSceneSounds(s);
  std::vector<SoundValue> changes;
  // The count is written also when it is lower: higher-numbered sections stay in the file but
  // are no longer counted.
  if (!scene.count.empty() && scene.count != GetINIString("Sounds", "NumStaticSounds", s.SoundINIfull))
    changes.push_back({"Sounds", "NumStaticSounds", scene.count});
  for (SoundValue& v : scene.values)
    if (!v.value.empty() && v.value != GetINIString(v.section, v.key, s.SoundINIfull)) changes.push_back(std::move(v));
  if (changes.empty()) return;
  const RunLockScope lock(s);
  if (!lock.Held()) return;
  // The changes go into a copy of the file that then replaces it whole.
  SoundIniEdit edit(s.SoundINIfull);
  for (const SoundValue& c : changes) Put(c.section, c.key, c.value, edit.Path());
  edit.Commit();
}

// True when the SCN file has static sounds or a model with a sound.
bool SceneHasSounds(const AppState& s) {
  const std::string count = GetINIString("Sounds", "NumStaticSounds", s.SCNfileFull);
  if (!count.empty() && LeadingNumber(count) > 0) return true;
  const int64_t models = LastModel(s);
  const NumberedINIStrings sounds("Model", "SoundResourceFile", models, s.SCNfileFull);
  for (int64_t m = 1; m <= models; ++m)
    if (!sounds(m).empty()) return true;
  return false;
}

}  // namespace

void AutoGenerateSoundINIfile(const AppState& s) {
  try {
    Generate(s);
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("AutoGenerateSoundINIfile", CurrentError()));
  }
}

void AutoUpdateSoundINIfile(const AppState& s) {
  try {
    UpdateFile(s);
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("AutoUpdateSoundINIfile", CurrentError()));
  }
}

void CheckForSound(const AppState& s) {
  try {
    if (platform::FileExists(s.SoundINIfull)) {
      AutoUpdateSoundINIfile(s);
      return;
    }
    if (!SceneHasSounds(s)) return;
    const RunLockScope lock(s);  // the file is made in the project's folder
    if (!lock.Held()) return;
    MsgBox(kNoSoundINI, MsgButtons::OK, MsgIcon::Information, s.MsgTitle);
    AutoGenerateSoundINIfile(s);
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("CheckForSound", CurrentError()));
  }
}

}  // namespace vpm
