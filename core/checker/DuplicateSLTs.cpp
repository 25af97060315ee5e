// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/DuplicateSLTs.h"

#include <vector>

#include "checker/ChangeLog.h"
#include "ini/FString.h"
#include "platform/FileSystem.h"
#include "platform/FolderBatch.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

// The template with %F and %E filled in; %N is left for the copy number.
std::string Template(const std::string& source) {
  std::string t = "SLTFiles\\%F_TD_%N.%E";
  t = Substitute(t, "%F", GetFileNameNoExt(source));
  return Substitute(t, "%E", LCase(GetFileExt(source)));
}

// "001" for 1, "012" for 12; from 1000 on all digits, as the processing numbers its copies, so
// that copy 1000 is never taken for copy 000.
std::string CopyNumber(int number) {
  return Format(number, "000");
}

// The count as a whole number (halves to even); 0 when it is no number at all.
int CopyCount(const std::string& count) {
  try {
    return CLng(CDbl(count));
  } catch (const RuntimeError&) {
    return 0;
  }
}

}  // namespace

std::string DuplicateSLTName(const std::string& source, int number) {
  return Substitute(Template(source), "%N", CopyNumber(number));
}

int CreateDuplicateSLTs(AppState& s, const std::string& source, const std::string& count, const std::string& shownAs) {
  platform::NewFileCopier copier;
  return CreateDuplicateSLTs(s, copier, source, count, shownAs);
}

int CreateDuplicateSLTs(AppState& s, platform::NewFileCopier& copier, const std::string& source,
                        const std::string& count, const std::string& shownAs) {
  const std::string folder = GetFilePath(source);
  const std::string& shown = shownAs.empty() ? source : shownAs;
  const std::string shownFolder = GetFilePath(shown);
  try {
    platform::CreateFolder(folder + "SLTFiles");
  } catch (const RuntimeError&) {
    // It usually exists already; a folder that cannot be made shows in the copies below.
  }
  const int last = CopyCount(count);
  if (last < 1) return 1;

  // The copies are made in one go (the folder is read once), then reported one by one.
  const size_t prefix = std::string("SLTFiles\\").size();
  std::vector<std::string> names;
  for (int k = 1; k <= last; ++k) names.push_back(DuplicateSLTName(source, k).substr(prefix));
  const std::vector<int> results = copier.Copy(source, folder + "SLTFiles", names);

  int failures = 0;
  std::string suffix;
  for (int k = 1; k <= last; ++k) {
    const int result = results[static_cast<size_t>(k - 1)];
    const std::string logged = shownFolder + DuplicateSLTName(shown, k);
    if (result == kErrFileAlreadyExists) {
      if (s.GenerateLogFile) WriteLogLine(s, "Skipping ------------> " + logged + suffix);
      continue;
    }
    if (result != 0) {
      ++failures;
      suffix = " - Error" + Str(result);
    }
    if (s.GenerateLogFile) WriteLogLine(s, "Creating ------------> " + logged + suffix);
  }
  return failures;
}

}  // namespace vpm
