#include "checker/DuplicateSLTs.h"

#include "checker/ChangeLog.h"
#include "ini/FString.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"
#include "runtime/UnexpectedError.h"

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

int CreateDuplicateSLTs(AppState& s, const std::string& source, const std::string& count) {
  const std::string folder = GetFilePath(source);
  int failures = 0;
  std::string suffix;
  try {
    platform::CreateFolder(folder + "SLTFiles");
  } catch (const RuntimeError&) {
    // It usually exists already; a folder that cannot be made shows in the copies below.
  }
  const int last = CopyCount(count);
  if (last < 1) return 1;
  for (int k = 1; k <= last; ++k) {
    const std::string target = folder + DuplicateSLTName(source, k);
    if (platform::FileExists(target)) {
      if (s.GenerateLogFile) WriteLogLine(s, "Skipping ------------> " + target + suffix);
      continue;
    }
    try {
      platform::CopyFile(source, target, false);
    } catch (...) {
      ++failures;
      suffix = " - Error" + Str(CurrentError().number());
    }
    if (s.GenerateLogFile) WriteLogLine(s, "Creating ------------> " + target + suffix);
  }
  return failures;
}

}  // namespace vpm
