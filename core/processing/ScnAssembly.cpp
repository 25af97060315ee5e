// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnAssembly.h"

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/NumberedSections.h"
#include "ini/ProfileFlush.h"
#include "platform/FileSystem.h"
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

void AssembleSCNfile(AppState& s) {
  try {
    s.StatusMessage = "";
    FlushPendingWritesFor(s.TempSCNheaderFull);
    platform::CopyFile(s.TempSCNheaderFull, s.TempSCNfull, true);
    if (platform::FileExists(s.TempSCNmodelsFull)) {
      std::string models;
      for (const std::string& line : TextLines(platform::ReadFile(s.TempSCNmodelsFull))) models += line + "\r\n";
      platform::AppendFile(s.TempSCNfull, models);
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
          for (int64_t i = 1; i <= last; ++i)
            if (GetINIString("Model" + CStr(i), "SLT", s.TempSCNfull).empty()) s.ProcessingError = true;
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
