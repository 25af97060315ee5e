// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/FileCheckScope.h"
#include "platform/WinPath.h"

namespace vpm::platform {

bool IsOurTemporaryName(const std::string& name) {
  static const std::string mark = ".vpm-tmp-";
  const size_t at = name.size() < mark.size() + 6 ? std::string::npos : name.size() - mark.size() - 6;
  if (at == std::string::npos || name.compare(at, mark.size(), mark) != 0) return false;
  for (size_t i = at + mark.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& winFolder, std::chrono::seconds minAge) {
  const auto native = ToNative(winFolder);
  if (!native) return {};
  return RemoveStaleNativeTemporaries(*native, minAge);
}

std::vector<std::string> RemoveStaleNativeTemporaries(const std::string& folder, std::chrono::seconds minAge) {
  std::vector<std::string> removed;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return removed;
  const int dfd = ::dirfd(dir);
  const std::time_t now = std::time(nullptr);
  ForgetScopedFileChecks();  // files of the folder may be deleted
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (!IsOurTemporaryName(name)) continue;
    struct stat st;
    if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < minAge.count()) continue;
    if (::unlinkat(dfd, name.c_str(), 0) == 0) removed.push_back(name);
  }
  ::closedir(dir);
  return removed;
}

}  // namespace vpm::platform
