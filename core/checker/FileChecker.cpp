// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/FileChecker.h"

#include <list>
#include <unordered_map>
#include <unordered_set>

#include "app/Settings.h"
#include "checker/ChangeLog.h"
#include "checker/DuplicateSLTs.h"
#include "checker/InternalFiles.h"
#include "ini/FString.h"
#include "ini/IniAccess.h"
#include "ini/NumberedSections.h"
#include "ini/ValuePaths.h"
#include "platform/FileSystem.h"
#include "platform/FolderBatch.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

// A missing numbered copy to make: its source model as the log names it (all lower case), the
// same path as the project spells it (for the file operations), and the highest copy number
// asked for.
struct DuplicateRequest {
  std::string source;
  std::string sourceOnDisk;
  std::string count;
  std::string key, value;  // the FileSet that asked last, as the file holds it
};

// Requests in the order their sources were last asked for; one per source.
class DuplicateRequests {
 public:
  // A missing numbered copy such as ...\sltfiles\tree_td_005.slt asks for copies 1 to 5 of
  // ...\tree.slt. A later request for the same source moves it to the end; it keeps the higher
  // of the two numbers, so a copy seen earlier with a higher number is still made.
  void Add(const std::string& key, const std::string& file) {
    const std::string lower = LCase(file);  // the same length as file, byte for byte
    const std::string folder = GetElement(lower, "\\sltfiles\\", 0);
    const std::string name = GetFileNameNoExt(lower);
    const std::string model = GetElement(name, "_td_", 0);
    const std::string source = folder + "\\" + model + ".slt";
    const std::string onDisk = Left(file, folder.size()) + "\\" + Left(GetFileNameNoExt(file), model.size()) + ".slt";
    std::string count = GetElement(name, "_td_", 1);
    if (auto it = index_.find(source); it != index_.end()) {
      if (Val(it->second->count) > Val(count)) count = it->second->count;
      list_.erase(it->second);
    }
    index_[source] = list_.insert(list_.end(), {source, onDisk, count, key, file});
  }
  const std::list<DuplicateRequest>& List() const { return list_; }

 private:
  std::list<DuplicateRequest> list_;
  std::unordered_map<std::string, std::list<DuplicateRequest>::iterator> index_;
};

// Which files exist, for a long list of paths: each folder is read once instead of once per
// missing file. Paths the cache cannot take apart safely are asked of the file system directly.
class ExistingFiles {
 public:
  bool Exists(const std::string& path) {
    const bool plain = path.size() > 3 && path[1] == ':' && path[2] == '\\' && path.back() != '\\' &&
                       path.find('/') == std::string::npos && path.find("\\.") == std::string::npos;
    if (!plain) return platform::FileExists(path);
    const std::string folder = UCase(GetFilePath(path));
    auto it = folders_.find(folder);
    if (it == folders_.end()) {
      std::unordered_set<std::string> names;
      for (const std::string& name : platform::ListFolderFiles(GetFilePath(path))) names.insert(UCase(name));
      it = folders_.emplace(folder, std::move(names)).first;
    }
    return it->second.count(UCase(GetFileName(path))) != 0;
  }

 private:
  std::unordered_map<std::string, std::unordered_set<std::string>> folders_;
};

bool IsOptional(const std::string& file, const std::vector<std::string>& patterns) {
  const std::string name = GetFileName(file);
  for (const std::string& p : patterns)
    if (EqualsNoCase(name, p)) return true;
  return false;
}

bool IsSLT(const std::string& file) {
  return UCase(GetFileExt(file)) == "SLT";
}

}  // namespace

std::vector<std::string> OptionalFilePatterns(const AppState& s, const FormView& opt) {
  std::vector<std::string> patterns;
  for (const OptionalFileRow& row : kOptionalFileRows) {
    if (UCase(opt.Text(row.combo)) != "YES") continue;
    std::string caption = opt.Caption(row.label);
    if (caption.empty()) caption = row.pattern;
    const std::string pattern = Substitute(caption, "#ProjectName#", s.ProjectName);
    bool seen = false;
    for (const std::string& p : patterns) seen = seen || EqualsNoCase(p, pattern);
    if (!seen) patterns.push_back(pattern);
  }
  return patterns;
}

void FileChecker(AppState& s, Host& host) {
  FileChecker(s, host.Form(forms::kOptionalFiles));
}

void FileChecker(AppState& s, const FormView& optionalFiles) {
  const bool log = s.GenerateLogFile;
  bool sectionOpened = false;
  try {
    const std::vector<std::string> patterns = OptionalFilePatterns(s, optionalFiles);
    if (log) {
      AppendLogFile(s, s.ChangeLogFull, "Verifying FileSets and processing duplicate SLT files...");
      sectionOpened = LogSectionOpen(s);
    }
    const std::string count = GetINIString("ResourceFiles", "TotalFileSets", s.INIfileFull);
    const int32_t total = CLng(Val(count));
    const std::string root = GetINIStringWhole("ResourceFiles", "RootPath", s.INIfileFull);
    int32_t errors = 0;
    DuplicateRequests requests;
    ExistingFiles existing;

    // An ordinary count is followed whole: each FileSet missing inside it is reported. A count
    // past kWholeCountLimit ends at the last FileSet there is and is reported once.
    const int64_t last =
        total <= kWholeCountLimit ? total : LastNumberedKey("ResourceFiles", "FileSet_", 1, total, s.INIfileFull);
    for (int64_t i = 1; i <= last; ++i) {
      const std::string file = GetINIString("ResourceFiles", "FileSet_" + CStr(i), s.INIfileFull);
      std::string line;
      if (existing.Exists(file) || existing.Exists(root + "\\" + file)) {
        line = "OK ------------------> " + file;
      } else if (IsOptional(file, patterns)) {
        line = "Optional ------------> " + file;
      } else if (IsInternalFile(file)) {
        line = (IsSLT(file) ? "Internal use SLB ----> " : "Internal ------------> ") + file;
      } else if (!IsSLT(file)) {
        line = "Not found -----------> " + file + " (*Error*)";
        ++errors;
      } else {
        line = "Need to create ------> " + file;
        requests.Add("FileSet_" + CStr(i), file);
      }
      if (log) WriteLogLine(s, line);
    }
    if (last < total) {
      ++errors;
      if (log)
        WriteLogLine(s,
                     KeyCountCutText("TotalFileSets", count, s.INIfileFull, last > 0 ? "FileSet_" + CStr(last) : "") +
                         " (*Error*)");
    }

    if (!requests.List().empty()) {
      if (log) {
        WriteLogLine(s, std::string(kLogRuleWidth, '-'));
        WriteLogLine(s, "Creating missing duplicate SLT files");
        WriteLogLine(s, std::string(kLogRuleWidth, '-'));
      }
      platform::NewFileCopier copier;
      for (const DuplicateRequest& r : requests.List()) {
        if (IsInternalFile(r.source)) {
          if (log) WriteLogLine(s, "Internal use SLB ----> " + r.source + " (*Error*)");
          ++errors;
        } else if (!platform::WinPathWithin(s.UserModelsPath, GetFilePath(r.sourceOnDisk) + "SLTFiles")) {
          // The copies go beside their model, and the models the editor copies live in UserModels:
          // a FileSet never makes the checker write into a folder it names elsewhere (a project
          // folder from an archive may hold a link in the place of SLTFiles).
          const std::string refusal =
              OutsideFolderText(s.INIfileFull, "ResourceFiles", r.key, r.value, s.UserModelsPath + "\\SLTFiles") +
              "  Please verify your SLT files.";
          MsgBox(refusal, MsgButtons::OK, MsgIcon::Critical, s.MsgTitle);
          if (log) WriteLogLine(s, "Outside UserModels --> " + r.source + " (*Error*)");
          ++errors;
        } else if (!platform::FileExists(r.sourceOnDisk)) {
          if (log) WriteLogLine(s, "Can't find ----------> " + r.source + " (*Error*)");
          ++errors;
        } else {
          if (log) WriteLogLine(s, "Creating " + r.count + " copies -> " + r.source);
          if (CreateDuplicateSLTs(s, copier, r.sourceOnDisk, r.count, r.source) > 0) {
            if (log) WriteLogLine(s, "Err creating --------> " + r.source + " (*Error*)");
            ++errors;
          } else if (log) {
            WriteLogLine(s, "Complete");
          }
        }
      }
    }

    if (errors > 0) {
      s.StatusMessage = "Error -" + Str(static_cast<int64_t>(errors)) + " error(s) found.";
      s.ProcessingError = true;
    } else {
      s.StatusMessage = "Success!!  No errors found.";
    }
  } catch (...) {
    RuntimeError e = CurrentError();
    s.StatusMessage =
        "Error while verifying SLT files. \n" + e.description() + " (" + Str(static_cast<int64_t>(e.number())) + ")";
    MsgBox(s.StatusMessage);
    s.ProcessingError = true;
  }
  if (sectionOpened && LogSectionOpen(s)) {
    try {
      CloseLogFile(s);
    } catch (...) {
      RuntimeError e = CurrentError();
      MsgBox("Error while verifying SLT files. \n" + e.description() + " (" + Str(static_cast<int64_t>(e.number())) +
             ")");
      s.ProcessingError = true;
    }
  }
}

}  // namespace vpm
