// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BackupReplace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "platform/NativeFile.h"
#include "platform/WinPath.h"
#include "runtime/RuntimeError.h"

namespace vpm::platform {
namespace {

std::string NativeOrThrow(const std::string& winPath) {
  auto native = ToNative(winPath);
  if (!native) throw RuntimeError(kErrPathNotFound);
  return *native;
}

}  // namespace

void ReplaceKeepingBackup(const std::string& tempWin, const std::string& targetWin, const std::string& backupWin) {
  namespace fs = std::filesystem;
  CheckFault(FileOp::Rename, targetWin);
  const std::string target = NativeWriteTarget(NativeOrThrow(targetWin));
  struct stat st;
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if ((st.st_mode & 0222) == 0) throw RuntimeError(kErrPermissionDenied);
    CheckFault(FileOp::Write, backupWin);
    const std::string backup = NativeOrThrow(backupWin);
    std::error_code ec;
    fs::remove(backup, ec);
    // A hard link keeps the old content under the backup name at no cost; where the file system
    // has none, a copy does the same.
    if (::link(target.c_str(), backup.c_str()) != 0) {
      fs::copy_file(target, backup, fs::copy_options::overwrite_existing, ec);
      if (ec) throw RuntimeError(RuntimeErrorFromErrno(ec.value()));
    }
  }
  ReplaceFile(tempWin, targetWin);
}

}  // namespace vpm::platform
