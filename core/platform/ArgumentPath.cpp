// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ArgumentPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/WinPath.h"

namespace vpm::platform {
namespace {

ArgumentPath Check(const std::string& native, std::optional<std::string> win) {
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return {std::nullopt, ArgumentProblem::Missing};
  if (!S_ISREG(st.st_mode)) return {std::nullopt, ArgumentProblem::NotAFile};
  if (::access(native.c_str(), R_OK) != 0) return {std::nullopt, ArgumentProblem::Unreadable};
  if (!win) return {std::nullopt, ArgumentProblem::NoDrive};
  return {std::move(win), ArgumentProblem::None};
}

}  // namespace

ArgumentPath ResolveArgumentPath(const std::string& given) {
  if (given.empty()) return {std::nullopt, ArgumentProblem::Missing};
  // A drive path; a native one (absolute or relative) is taken below.
  if (std::optional<std::string> win = given[0] == '/' ? std::nullopt : TypedPathToWindows(given)) {
    std::optional<std::string> native = ToNative(*win);
    if (!native) return {std::nullopt, ArgumentProblem::NoDrive};
    // The Windows spelling of the file as it lies on disk (letter case of the folders found).
    std::optional<std::string> onDisk = ToWindows(*native);
    return Check(*native, onDisk ? onDisk : win);
  }
  std::error_code ec;
  const std::filesystem::path native = std::filesystem::absolute(given, ec).lexically_normal();
  if (ec) return {std::nullopt, ArgumentProblem::Missing};
  return Check(native.string(), ToWindows(native.string()));
}

}  // namespace vpm::platform
