// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectValidation.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "controls/Main.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "ini/IniSections.h"
#include "ini/NulBytes.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "platform/WinPath.h"
#include "project/EventTypes.h"
#include "project/FileStamp.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

bool HasSection(const std::string& file, const std::string& name) {
  for (const std::string& n : ReadINISectionNames(file))
    if (EqualsNoCase(n, name)) return true;
  return false;
}

// GetFileExt(UCase(file)) == "SLT" for a model's file name. A plain name (no folder, drive or
// space at either end) has for extension what follows its last "."; any other goes through
// GetFileExt, whose rules for folders and spaces it keeps.
bool IsSltFile(const std::string& file) {
  if (file.empty() || file.front() == ' ' || file.back() == ' ' || file.find_first_of("\\/:") != std::string::npos)
    return GetFileExt(UCase(file)) == "SLT";
  const size_t dot = file.rfind('.');
  return dot != std::string::npos && EqualsNoCase(std::string_view(file).substr(dot + 1), "SLT");
}

const char* const kSceneNameKey = "SCENENAME=";

void Refuse(const AppState& s, const std::string& text) {
  MsgBox(text, MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
}

void Warn(const AppState& s, const std::string& text) {
  MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, s.MsgTitle);
}

std::string CannotFind(const std::string& name) {
  return "Cannot find: " + name + "  Please verify your project files.";
}

// A file longer than the INI engine takes is refused by its length, before anything reads it.
bool TooLong(const AppState& s, const std::string& name) {
  int64_t length = 0;
  try {
    length = platform::FileLen(s.ProjectFolder + "\\" + name);
  } catch (const RuntimeError&) {
    return false;  // the reads report it
  }
  if (length <= kIniMaxFileSize) return false;
  Refuse(s, "Cannot open: " + name + " is too large (" + CStr(length) + " bytes; at most " + CStr(kIniMaxFileSize) +
                " bytes can be read).  Please verify your project files.");
  return true;
}

// True when the line holds "SCENENAME=" in any letter case. The key is plain ASCII, and no
// letter of the Windows code page has an ASCII capital other than the ASCII letters.
bool HoldsSceneNameKey(std::string_view line) {
  const std::string_view key = kSceneNameKey;
  if (line.size() < key.size()) return false;
  for (size_t i = 0; i + key.size() <= line.size(); ++i) {
    size_t k = 0;
    while (k < key.size()) {
      char c = line[i + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != key[k]) break;
      ++k;
    }
    if (k == key.size()) return true;
  }
  return false;
}

// "U+65E5" for a character.
std::string CodePoint(char32_t c) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(c), 16).ptr;
  std::string hex(digits, end);
  for (char& d : hex) d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
  return "U+" + std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
}

// A project whose path holds characters outside the Windows code page cannot reach the game or
// the editor under their names, and the files made for it would get garbled names: refused
// before anything is written.
bool RefuseNamesOutsideCodePage(const AppState& s, const std::string& prjPath) {
  std::string shown;
  const std::u32string outside = platform::PathCharactersOutsideCodePage(prjPath, &shown);
  if (outside.empty()) return false;
  std::string list;
  for (char32_t c : outside) list += (list.empty() ? "" : ", ") + CodePoint(c);
  Refuse(s, std::string(kNamesOutsideCodePage) + " (" + list + "):\n\n" + shown + "\n\n" + kNamesOutsideCodePageHelp);
  return true;
}

bool Validate(AppState& s, FormView& f, const std::string& prjPath) {
  if (RefuseNamesOutsideCodePage(s, prjPath)) return false;

  // 1. The project's name is the PRJ file's name; its files lie in the chosen folder.
  s.ProjectName = GetFileNameNoExt(prjPath);
  s.PRJfileName = s.ProjectName + ".prj";
  s.PRJfileFull = s.ProjectFolder + "\\" + s.PRJfileName;

  // 2-3. The resource INI file.
  std::string name = s.ProjectName + ".ini";
  FlushProfileCache(s.ProjectFolder + "\\" + name);
  if (!platform::FileExists(s.ProjectFolder + "\\" + name)) {
    Refuse(s, CannotFind(name));
    return false;
  }
  if (TooLong(s, name)) return false;
  s.INIfileName = name;
  s.INIfileFull = s.ProjectFolder + "\\" + name;
  s.INIfileStamp = ProjectFileStamp(s.INIfileFull);

  // 4. RootPath should name this folder. It is compared whole: a folder path may be longer than
  // the 254 characters of an ordinary value read.
  if (UCase(GetINIStringWhole("ResourceFiles", "RootPath", s.INIfileFull)) != UCase(s.ProjectFolder))
    Warn(s, "WARNING: The RootPath in your INI file does not match your current project location!");

  // 5. TotalFileSets.
  const std::string totalFileSets = GetINIString("ResourceFiles", "TotalFileSets", s.INIfileFull);
  if (!IsCountText(totalFileSets)) {
    Refuse(s, "Error reading TotalFileSets in INI file.");
    return false;
  }
  f.SetEnabled(ctl::Main::lblDispTotalFileSets, true);
  f.SetEnabled(ctl::Main::lblTotalFileSets, true);
  f.SetCaption(ctl::Main::lblTotalFileSets, CStr(Val(totalFileSets)));

  // 6-7. The scene file, named after the PRJ file again.
  name = GetFileNameNoExt(prjPath) + ".scn";
  FlushProfileCache(s.ProjectFolder + "\\" + name);
  if (!platform::FileExists(s.ProjectFolder + "\\" + name)) {
    Refuse(s, CannotFind(name));
    return false;
  }
  if (TooLong(s, name)) return false;
  s.SCNfileName = name;
  s.SCNfileFull = s.ProjectFolder + "\\" + name;
  s.SCNfileStamp = ProjectFileStamp(s.SCNfileFull);

  // 8. NumberOfStaticModels.
  const std::string models = GetINIString("StaticModels", "NumberOfStaticModels", s.SCNfileFull);
  if (!IsCountText(models)) {
    Refuse(s, "Error reading NumberOfStaticModels in SCN file.");
    return false;
  }
  // The static sound count may be missing, and one that is no number counts no sounds; but with
  // static sound sections in the scene it would drop them all.
  const std::string sounds = GetINIString("Sounds", "NumStaticSounds", s.SCNfileFull);
  if (!sounds.empty() && !IsCountText(sounds) && HasSection(s.SCNfileFull, "StaticSound1")) {
    Refuse(s, "Error reading NumStaticSounds in SCN file.");
    return false;
  }
  s.NumberOfStaticModels = CLng(Val(models));
  f.SetEnabled(ctl::Main::lblDispNumberOfStaticModels, true);
  f.SetEnabled(ctl::Main::lblNumberOfStaticModels, true);
  f.SetCaption(ctl::Main::lblNumberOfStaticModels, CStr(s.NumberOfStaticModels));

  // 9. Every model names its file; the SLT models are counted.
  int count = 0;
  const NumberedINIStrings slts("Model", "SLT", s.NumberOfStaticModels, s.SCNfileFull);
  for (int32_t i = 1; i <= s.NumberOfStaticModels; ++i) {
    const std::string slt = slts(i);
    if (slt.empty()) {
      Refuse(s, "Error reading Static Models: Model" + CStr(i));
      return false;
    }
    if (IsSltFile(slt)) ++count;
  }
  s.SLTcount = count;
  f.SetCaption(ctl::Main::lblSLTcount, CStr(count));

  // 10. The game's packer has trouble with many SLT models.
  if (count > kMaxSafeSLTmodels)
    Warn(s, std::string("WARNING: The number of SLT files in your project is more than 200.") +
                " This may cause your project to incorrectly bundle and crash when loading in MCM2.");

  // 11. The editor's release check: the updated editor writes the scene name in quotes.
  switch (FindSceneNameLine(s.SCNfileFull)) {
    case SceneNameLine::Unquoted:
      Refuse(s,
             "It appears that this project was made with the original release of Velloran.  Please install the "
             "1.00.157 update and resave the project.");
      return false;
    case SceneNameLine::Quoted:
      f.SetEnabled(ctl::Main::lblDispSceneName, true);
      f.SetEnabled(ctl::Main::lblSceneName, true);
      f.SetCaption(ctl::Main::lblSceneName, GetINIString("SceneInfo", "SceneName", s.SCNfileFull));
      break;
    case SceneNameLine::Missing:
      break;
  }

  // 12. The event type.
  const std::string event = GetINIString("SceneInfo", "EventType", s.SCNfileFull);
  s.EventType = EventTypeFromScene(event);
  if (s.EventType == kEventUnknown) {
    f.SetCaption(ctl::Main::lblEventType, "");
    Refuse(s, "Cannot determine project EventType");
    return false;
  }
  f.SetCaption(ctl::Main::lblEventType, EventTypeCaption(s.EventType));
  f.SetEnabled(ctl::Main::lblDispCubeFile, true);

  // 13. A NUL byte would cut the value it is in when the file is read and written back.
  for (const std::string* file : {&s.INIfileFull, &s.SCNfileFull}) {
    size_t line = 0;
    WithIniFileText(*file, [&](std::string_view text) { line = NulByteLine(text); });
    if (line > 0) {
      f.SetCaption(ctl::Main::lblEventType, "");
      Refuse(s, "Cannot read " + GetFileName(*file) + ": line " + CStr(static_cast<int64_t>(line)) +
                    " holds a NUL byte.  Please verify your project files.");
      return false;
    }
  }
  return true;
}

}  // namespace

SceneNameLine FindSceneNameLine(const std::string& scnFile) {
  SceneNameLine found = SceneNameLine::Missing;
  WithIniFileText(scnFile, [&](std::string_view text) { found = SceneNameLineOf(text); });
  return found;
}

SceneNameLine SceneNameLineOf(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (HoldsSceneNameKey(line))
      return line.find('"') != std::string_view::npos ? SceneNameLine::Quoted : SceneNameLine::Unquoted;
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return SceneNameLine::Missing;
}

bool ValidateProjectFiles(AppState& s, FormView& f, const std::string& prjPath) {
  try {
    return Validate(s, f, prjPath);
  } catch (...) {
    MsgBox(UnexpectedErrorText("ValidateProjectFiles", CurrentError()));
    return false;
  }
}

}  // namespace vpm
