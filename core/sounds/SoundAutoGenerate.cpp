#include "sounds/SoundAutoGenerate.h"

#include <vector>

#include "app/Messages.h"
#include "ini/IniAccess.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "project/LeadingNumber.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"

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
  if (WriteINIString(section, key, value, file)) return;
  const bool readOnly = platform::FileExists(file) && (platform::GetAttr(file) & platform::kAttrReadOnly) != 0;
  throw RuntimeError(readOnly ? kErrPermissionDenied : kErrPathFileAccess);
}

struct Change {
  std::string section, key, value;
};

// The update rule: the SCN value wins when it is non-empty and differs exactly from the Sound
// INI file's. Every value is compared before anything is written, so a run of changes to a
// large file is applied in one rewrite instead of one per value read back.
void NoteUpdate(std::vector<Change>& changes, const std::string& section, const std::string& key, const AppState& s) {
  const std::string scn = GetINIString(section, key, s.SCNfileFull);
  if (scn.empty()) return;
  if (scn != GetINIString(section, key, s.SoundINIfull)) changes.push_back({section, key, scn});
}

void Copy(const std::string& section, const std::string& key, const AppState& s) {
  Put(section, key, GetINIString(section, key, s.SCNfileFull), s.SoundINIfull);
}

void Generate(const AppState& s) {
  platform::WriteFileAtomic(s.SoundINIfull, "");
  const std::string count = GetINIString("Sounds", "NumStaticSounds", s.SCNfileFull);
  if (!count.empty() && LeadingNumber(count) > 0) {
    Put("Sounds", "NumStaticSounds", count, s.SoundINIfull);
    const int32_t n = CountOf(count);
    for (int32_t i = 1; i <= n; ++i)
      for (const char* key : kStaticSoundKeys) Copy("StaticSound" + CStr(i), key, s);
    FlushProfileCache(s.SoundINIfull);
  }
  const int32_t models = CountOf(GetINIString("StaticModels", "NumberOfStaticModels", s.SCNfileFull));
  if (models < 1) return;
  for (int32_t m = 1; m <= models; ++m) {
    const std::string section = "Model" + CStr(m);
    const std::string sound = GetINIString(section, "SoundResourceFile", s.SCNfileFull);
    if (sound.empty()) continue;
    Put(section, "SoundResourceFile", sound, s.SoundINIfull);
    for (const char* key : kObjectSoundKeys) Copy(section, key, s);
  }
  FlushProfileCache(s.SoundINIfull);
}

void UpdateFile(const AppState& s) {
  std::vector<Change> changes;
  const std::string count = GetINIString("Sounds", "NumStaticSounds", s.SCNfileFull);
  const bool hasStatic = !count.empty() && LeadingNumber(count) > 0;
  if (hasStatic) {
    // The SCN file's count is written also when it is lower: higher-numbered sections stay in
    // the file but are no longer counted.
    NoteUpdate(changes, "Sounds", "NumStaticSounds", s);
    const int32_t n = CountOf(count);
    for (int32_t i = 1; i <= n; ++i)
      for (const char* key : kStaticSoundKeys) NoteUpdate(changes, "StaticSound" + CStr(i), key, s);
  }
  const int32_t models = CountOf(GetINIString("StaticModels", "NumberOfStaticModels", s.SCNfileFull));
  for (int32_t m = 1; m <= models; ++m) {
    const std::string section = "Model" + CStr(m);
    if (GetINIString(section, "SoundResourceFile", s.SCNfileFull).empty()) continue;
    NoteUpdate(changes, section, "SoundResourceFile", s);
    for (const char* key : kObjectSoundKeys) NoteUpdate(changes, section, key, s);
  }
  for (const Change& c : changes) Put(c.section, c.key, c.value, s.SoundINIfull);
  FlushProfileCache(s.SoundINIfull);
}

// True when the SCN file has static sounds or a model with a sound.
bool SceneHasSounds(const AppState& s) {
  const std::string count = GetINIString("Sounds", "NumStaticSounds", s.SCNfileFull);
  if (!count.empty() && LeadingNumber(count) > 0) return true;
  const int32_t models = CountOf(GetINIString("StaticModels", "NumberOfStaticModels", s.SCNfileFull));
  for (int32_t m = 1; m <= models; ++m)
    if (!GetINIString("Model" + CStr(m), "SoundResourceFile", s.SCNfileFull).empty()) return true;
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
    MsgBox(kNoSoundINI, MsgButtons::OK, MsgIcon::Information, s.MsgTitle);
    AutoGenerateSoundINIfile(s);
  } catch (...) {
    MsgBox(UnexpectedErrorBlock("CheckForSound", CurrentError()));
  }
}

}  // namespace vpm
