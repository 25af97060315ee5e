// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Many names in one folder at once. Looking up a Windows name that does not exist means reading
// the whole folder (another letter case may exist), so a loop over thousands of names in a large
// folder would read it thousands of times; these read it once per call.
#include <string>
#include <unordered_map>
#include <vector>

namespace vpm::platform {

/// The Windows names of the regular files in a folder (hidden ones too; links count as what they
/// point to), in no particular order. Empty when the folder is missing.
std::vector<std::string> ListFolderFiles(const std::string& folderWin);

/// Copies `fromWin` to each of `names` inside `folderWin` that the folder does not hold yet in any
/// letter case, keeping the source's permission bits, hidden/system marks and modification time
/// as CopyFile does. Each copy is written to a temporary file and renamed to its name once
/// complete, never over an existing file. Nothing is replaced, so unlike the replacement of a
/// file the copies are not flushed to the disk one by one (thousands of flushes would take
/// minutes); they reach it with the system's normal write-back. The folder is read once. Returns one
/// number per name, in order: 0 when copied, 58 (File already exists) when the folder already
/// held a file of that name, else the runtime error of the failed copy (53 source missing, 76
/// folder missing, 70 a folder in the way, errors of the fault hook, which is asked with
/// FileOp::Copy and folderWin\name).
std::vector<int> CopyFileToNewNames(const std::string& fromWin, const std::string& folderWin,
                                    const std::vector<std::string>& names);

/// CopyFileToNewNames for a run of calls into the same folders: each folder is read on its first
/// use only and the copies made through this object are remembered. Files others add meanwhile
/// are not seen, but never overwritten either (their names report 58). Keep one for one batch.
class NewFileCopier {
 public:
  std::vector<int> Copy(const std::string& fromWin, const std::string& folderWin,
                        const std::vector<std::string>& names);

 private:
  // Native folder -> upper-case Windows name -> whether a regular file has it.
  std::unordered_map<std::string, std::unordered_map<std::string, bool>> folders_;
};

}  // namespace vpm::platform
