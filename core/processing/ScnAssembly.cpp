// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnAssembly.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/NumberedSections.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "processing/StepReport.h"
#include "runtime/Conversions.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t cr = text.find('\r', start);
    if (cr == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string CrLfLines(std::string text) {
  // Most texts already are: handed back as they are, without a copy.
  bool lone = false;
  for (size_t cr = text.find('\r'); cr != std::string::npos && !lone; cr = text.find('\r', cr + 1))
    lone = cr + 1 == text.size() || text[cr + 1] != '\n';
  if (!lone && (text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0))) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 64 + 2);
  size_t start = 0;
  for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', start)) {
    out.append(text, start, cr - start);
    out += "\r\n";
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  if (start < text.size()) {
    out.append(text, start, std::string::npos);
    out += "\r\n";
  }
  return out;
}

namespace {

struct KeptModels {
  std::string file, text;
  uint64_t version = 0;
  int64_t size = 0;  // the file's size at the hand-over: the text's, or 0 where it was left empty
};

KeptModels& Kept() {
  static KeptModels kept;
  return kept;
}

// The kept models text when `file` is still the file it was written to, else the file's bytes.
std::string ModelsText(const std::string& file) {
  KeptModels kept = std::move(Kept());
  Kept() = KeptModels{};
  if (kept.version != 0 && kept.file == file) {
    const platform::WatchedFile now = platform::CheckFile(file);
    if (now.version == kept.version && now.size == kept.size) return std::move(kept.text);
  }
  return platform::ReadFile(file);
}

struct KeptScene {
  std::string file, header, models;
  uint64_t version = 0;
  int64_t size = 0;
};

KeptScene& KeptSceneText() {
  static KeptScene kept;
  return kept;
}

bool IsNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// The number of a section named "Model" & digits as the numbered readers take it (no leading
// zero); 0 for any other name.
int64_t ModelNumber(std::string_view name) {
  if (name.size() < 6 || name.size() > 14 || !EqualsNoCase(name.substr(0, 5), "Model") || name[5] == '0') return 0;
  int64_t n = 0;
  for (const char c : name.substr(5)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Whether the model check of ValidateTempProjectFile passes on this text (the pieces one after
// the other), found in one pass without the INI engine, for a text in the plain form every
// reader reads alike: lines ended by CR LF (no lone CR or LF, no NUL), every line whose first
// non-blank byte is "[" a header "[name]" from the first column (letters, digits, "_", ".", "-"),
// and in the sections the check reads (the first [StaticModels], the first of each [ModelN]) no
// blank or control byte before a line's "=". There the readers take the first section of a
// name in any letter case and the first line of a key, and a value is what follows "=" up to
// the next "=". false for anything else, and for a scene that does not pass: the caller then
// checks the file as before, with its messages.
bool PlainScenePasses(std::initializer_list<std::string_view> pieces) {
  constexpr int64_t kMostModels = 10'000'000;
  enum class In { Other, Static, Model };
  In in = In::Other;
  bool staticSeen = false;
  std::optional<std::string_view> count;
  // Per model number: 0 not seen, 1 its section read, 2 with an SLT that reads as a value.
  std::vector<uint8_t> models;
  int64_t model = 0;
  for (const std::string_view text : pieces) {
    if (!text.empty() && (text.size() < 2 || text.substr(text.size() - 2) != "\r\n")) return false;
    if (text.find('\0') != std::string_view::npos) return false;
    for (size_t pos = 0; pos < text.size();) {
      const size_t cr = text.find('\r', pos);
      if (text[cr + 1] != '\n') return false;  // a lone CR (the text ends with CR LF)
      const std::string_view line = text.substr(pos, cr - pos);
      pos = cr + 2;
      if (line.find('\n') != std::string_view::npos) return false;  // a lone LF
      const size_t first = line.find_first_not_of(' ');
      if (first != std::string_view::npos && line[first] == '[') {
        if (first != 0 || line.size() < 3 || line.back() != ']') return false;
        const std::string_view name = line.substr(1, line.size() - 2);
        if (!std::all_of(name.begin(), name.end(), IsNameByte)) return false;
        in = In::Other;
        if (EqualsNoCase(name, "StaticModels")) {
          if (!staticSeen) in = In::Static;
          staticSeen = true;
        } else if (const int64_t n = ModelNumber(name); n > 0) {
          if (n > kMostModels) return false;
          if (models.size() <= static_cast<size_t>(n)) models.resize(static_cast<size_t>(n) + 1, 0);
          if (models[static_cast<size_t>(n)] == 0) {
            in = In::Model;
            model = n;
            models[static_cast<size_t>(n)] = 1;
          }
        }
        continue;
      }
      if (in == In::Other) continue;
      const size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view key = line.substr(0, eq);
      if (std::any_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 127; }))
        return false;
      std::string_view value = line.substr(eq + 1);
      value = value.substr(0, value.find('='));
      if (in == In::Static) {
        if (!count && EqualsNoCase(key, "NumberOfStaticModels")) count = value;
      } else if (models[static_cast<size_t>(model)] == 1 && EqualsNoCase(key, "SLT")) {
        // A value that reads as itself: it starts with a letter, digit, "\", "." or "_", and is
        // not the word the readers give as "".
        const char c = value.empty() ? ' ' : value[0];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '\\' || c == '.' ||
              c == '_'))
          return false;
        size_t end = value.size();
        while (end > 0 && static_cast<unsigned char>(value[end - 1]) <= ' ') --end;
        if (EqualsNoCase(value.substr(0, end), "NotFound")) return false;
        models[static_cast<size_t>(model)] = 2;
      }
    }
  }
  if (!count || count->empty() || count->size() > 9 ||
      !std::all_of(count->begin(), count->end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const auto n = static_cast<size_t>(std::stoll(std::string(*count)));
  if (n >= models.size() && n > 0) return false;
  for (size_t i = 1; i <= n; ++i)
    if (models[i] != 2) return false;
  return true;
}

// The kept temporary scene, taken (a check that stops before the scene lets it go too).
KeptScene TakeKeptScene() {
  KeptScene kept = std::move(KeptSceneText());
  KeptSceneText() = KeptScene{};
  return kept;
}

// The kept temporary scene passes the model check, while `file` is still the one written.
bool KeptScenePasses(const std::string& file, const KeptScene& kept) {
  if (kept.version == 0 || kept.file != file || !ReadsThroughStore(kept.size) ||
      kept.size != static_cast<int64_t>(kept.header.size() + kept.models.size()))
    return false;
  const platform::WatchedFile now = platform::CheckFile(file);
  if (now.version != kept.version || now.size != kept.size) return false;
  return PlainScenePasses({kept.header, kept.models});
}

}  // namespace

void KeepSceneText(const std::string& file, std::string header, std::string models) {
  const platform::WatchedFile now = platform::CheckFile(file);
  KeptSceneText() = KeptScene{file, std::move(header), std::move(models), now.version, now.size};
}

void KeepModelsText(const std::string& file, std::string text) {
  const platform::WatchedFile now = platform::CheckFile(file);
  Kept() = KeptModels{file, std::move(text), now.version, now.size};
}

void AssembleSCNfile(AppState& s) {
  try {
    s.StatusMessage = "";
    KeptSceneText() = KeptScene{};
    FlushPendingWritesFor(s.TempSCNheaderFull);
    platform::CopyFile(s.TempSCNheaderFull, s.TempSCNfull, true);
    if (platform::FileExists(s.TempSCNmodelsFull)) {
      std::string models = CrLfLines(ModelsText(s.TempSCNmodelsFull));
      platform::AppendFile(s.TempSCNfull, models);
      // The check that follows reads the scene from memory instead of the file.
      KeepSceneText(s.TempSCNfull, platform::ReadFile(s.TempSCNheaderFull), std::move(models));
    }
  } catch (...) {
    FailStep(s, UnexpectedErrorBlock("AssembleSCNfile", CurrentError()));
    try {
      LogStatusSection(s);
    } catch (...) {
    }
  }
}

void ValidateTempProjectFile(AppState& s) {
  const KeptScene kept = TakeKeptScene();
  try {
    s.StatusMessage = "";
    FlushProfileCache(s.TempINIfull);
    const char* refusal = nullptr;
    if (!platform::FileExists(s.TempINIfull)) {
      refusal = "Unexpected error in ValidateTempProjectFile.  Cannot find TempINIfull";
    } else if (GetINIString("ResourceFiles", "RootPath", s.TempINIfull).empty()) {
      refusal = "Unexpected error in ValidateTempProjectFile.  RootPath missing in TempINIfull";
    } else if (GetINIString("ResourceFiles", "TotalFileSets", s.TempINIfull).empty()) {
      refusal = "Unexpected error in ValidateTempProjectFile.  Invalid TotalFileSets in TempINIfull";
    } else {
      FlushProfileCache(s.TempSCNfull);
      if (!platform::FileExists(s.TempSCNfull)) {
        refusal = "Unexpected error in ValidateTempProjectFile.  Cannot find TempSCNfull";
      } else if (KeptScenePasses(s.TempSCNfull, kept)) {
        // The scene the assembly has just written passes, found on its text in memory.
      } else {
        const std::string count = GetINIString("StaticModels", "NumberOfStaticModels", s.TempSCNfull);
        if (!IsCountText(count)) {
          refusal = "Unexpected error in ValidateTempProjectFile.  Cannot read NumberOfStaticModels in TempSCNfull";
        } else {
          // A count past the last model leaves a model without SLT: the same failure, found at once.
          const int64_t n = CLng(Val(count));
          const int64_t last = LastNumberedSection("Model", 1, n, s.TempSCNfull);
          if (last < n) s.ProcessingError = true;
          const NumberedINIStrings slts("Model", "SLT", last, s.TempSCNfull);
          for (int64_t i = 1; i <= last; ++i)
            if (slts(i).empty()) s.ProcessingError = true;
          if (s.ProcessingError)
            FailStep(s, "Unexpected error in ValidateTempProjectFile.  Error reading StaticModels in TempSCNfull");
        }
      }
    }
    if (refusal) FailStep(s, refusal);
  } catch (...) {
    FailStep(s, UnexpectedErrorText("ValidateTempProjectFiles", CurrentError()));
    return;
  }
  try {
    if (s.GenerateLogFile && s.ProcessingError) LogStatusSection(s);
  } catch (...) {
  }
}

}  // namespace vpm
