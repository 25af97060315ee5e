// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnAssembly.h"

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
    if (now.version == kept.version && now.size == static_cast<int64_t>(kept.text.size())) return std::move(kept.text);
  }
  return platform::ReadFile(file);
}

}  // namespace

void KeepModelsText(const std::string& file, std::string text) {
  const platform::WatchedFile now = platform::CheckFile(file);
  Kept() = KeptModels{file, std::move(text), now.version};
}

void AssembleSCNfile(AppState& s) {
  try {
    s.StatusMessage = "";
    FlushPendingWritesFor(s.TempSCNheaderFull);
    platform::CopyFile(s.TempSCNheaderFull, s.TempSCNfull, true);
    if (platform::FileExists(s.TempSCNmodelsFull)) {
      platform::AppendFile(s.TempSCNfull, CrLfLines(ModelsText(s.TempSCNmodelsFull)));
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
