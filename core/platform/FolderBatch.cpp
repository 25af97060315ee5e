// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderBatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "platform/AccessHook.h"
#include "platform/Faults.h"
#include "platform/NativeFile.h"
#include "platform/NativeNames.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm::platform {
namespace {

constexpr const char* kDosAttrib = "user.DOSATTRIB";

// Every entry of a native folder: its Windows name and whether it is a regular file (links
// count as what they point to).
std::vector<std::pair<std::string, bool>> ReadFolder(const std::string& native) {
  std::vector<std::pair<std::string, bool>> entries;
  DIR* dir = opendir(native.c_str());
  if (!dir) return entries;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool file = e->d_type == DT_REG;
    if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st;
      file = stat((native + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    entries.emplace_back(NativeNameToWin(name), file);
  }
  closedir(dir);
  return entries;
}

std::string DosAttribOf(int fd) {
  std::string value(64, '\0');
  ssize_t n = fgetxattr(fd, kDosAttrib, value.data(), value.size());
  if (n < 0) return "";
  value.resize(static_cast<size_t>(n));
  return value;
}

// A copy written beside its final name, not yet in place.
struct PendingCopy {
  size_t index;
  std::string temp;
  std::string target;
};

// Writes the source's bytes into a new temporary file in `folder`; returns its path. Throws
// RuntimeError (the temporary file is removed again).
std::string WriteTemp(const std::string& folder, int srcFd, const struct stat& srcSt, const std::string& dosAttrib) {
  std::string path = folder + "/.vpm-tmp-XXXXXX";
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) throw RuntimeError(RuntimeErrorFromErrno(errno));
  try {
    std::string buffer(1 << 20, '\0');
    off_t offset = 0;
    for (;;) {
      ssize_t n = pread(srcFd, buffer.data(), buffer.size(), offset);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw RuntimeError(RuntimeErrorFromErrno(errno));
      }
      if (n == 0) break;
      WriteAllNative(fd, buffer.data(), static_cast<size_t>(n));
      offset += n;
    }
    if (!dosAttrib.empty()) fsetxattr(fd, kDosAttrib, dosAttrib.data(), dosAttrib.size(), 0);
    timespec times[2] = {srcSt.st_atim, srcSt.st_mtim};
    futimens(fd, times);
    if (fchmod(fd, srcSt.st_mode & 0777) != 0) throw RuntimeError(RuntimeErrorFromErrno(errno));
    if (close(fd) != 0) {
      fd = -1;
      throw RuntimeError(RuntimeErrorFromErrno(errno));
    }
    return path;
  } catch (...) {
    if (fd >= 0) close(fd);
    unlink(path.c_str());
    throw;
  }
}

// Renames without ever replacing an existing file: 0, or the runtime error number.
int RenameNew(const std::string& temp, const std::string& target) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return kErrFileAlreadyExists;
  if (errno != EINVAL && errno != ENOSYS) return RuntimeErrorFromErrno(errno);
  // A file system that cannot refuse to replace in the rename itself: a hard link refuses.
  if (link(temp.c_str(), target.c_str()) == 0) {
    unlink(temp.c_str());
    return 0;
  }
  if (errno == EEXIST) return kErrFileAlreadyExists;
  // Nor hard links: a plain rename after making sure nothing is there.
  struct stat st;
  if (lstat(target.c_str(), &st) == 0) return kErrFileAlreadyExists;
  if (rename(temp.c_str(), target.c_str()) == 0) return 0;
  return RuntimeErrorFromErrno(errno);
}

}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folderWin) {
  std::vector<std::string> names;
  auto native = ToNative(folderWin);
  if (!native) return names;
  for (auto& [name, file] : ReadFolder(*native))
    if (file) names.push_back(std::move(name));
  return names;
}

std::vector<int> CopyFileToNewNames(const std::string& fromWin, const std::string& folderWin,
                                    const std::vector<std::string>& names) {
  NewFileCopier copier;
  return copier.Copy(fromWin, folderWin, names);
}

std::vector<int> NewFileCopier::Copy(const std::string& fromWin, const std::string& folderWin,
                                     const std::vector<std::string>& names) {
  std::vector<int> result(names.size(), 0);
  auto failAll = [&](int number) { return std::vector<int>(names.size(), number); };

  auto folder = ToNative(folderWin);
  struct stat folderSt;
  if (!folder || stat(folder->c_str(), &folderSt) != 0 || !S_ISDIR(folderSt.st_mode)) return failAll(kErrPathNotFound);
  BeforeAccess(fromWin);  // the copies carry the changes collected for the file
  auto source = ToNative(fromWin);
  if (!source) return failAll(kErrFileNotFound);
  int srcFd = open(source->c_str(), O_RDONLY | O_CLOEXEC);
  struct stat srcSt;
  if (srcFd < 0) return failAll(RuntimeErrorFromErrno(errno));
  if (fstat(srcFd, &srcSt) != 0 || !S_ISREG(srcSt.st_mode)) {
    close(srcFd);
    return failAll(kErrFileNotFound);
  }
  const std::string dosAttrib = DosAttribOf(srcFd);

  auto [known, first] = folders_.try_emplace(*folder);
  std::unordered_map<std::string, bool>& entries = known->second;
  if (first)  // of two spellings of one name, a file wins
    for (const auto& [name, file] : ReadFolder(*folder)) entries[UCase(name)] |= file;
  std::vector<PendingCopy> pending;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string key = UCase(names[i]);
    if (auto it = entries.find(key); it != entries.end()) {
      result[i] = it->second ? kErrFileAlreadyExists : kErrPermissionDenied;
      continue;
    }
    try {
      CheckFault(FileOp::Copy, JoinWinPath(folderWin, names[i]));
      std::string temp = WriteTemp(*folder, srcFd, srcSt, dosAttrib);
      pending.push_back({i, temp, *folder + "/" + WinNameToNative(names[i])});
      entries[key] = true;
    } catch (const RuntimeError& e) {
      result[i] = e.number();
    }
  }
  close(srcFd);

  // Each copy gets its name only once it is complete, so no half-written copy ever carries it.
  for (const PendingCopy& p : pending) {
    result[p.index] = RenameNew(p.temp, p.target);
    if (result[p.index] != 0) unlink(p.temp.c_str());
  }
  return result;
}

}  // namespace vpm::platform
