// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file named on the command line, as the user typed it: a native path (taken against the
// process's working folder) or a Windows path with a drive letter of the drive map.
#include <optional>
#include <string>

namespace vpm::platform {

/// Why a named file cannot be used.
enum class ArgumentProblem { None, Missing, NotAFile, Unreadable, NoDrive };

struct ArgumentPath {
  std::optional<std::string> winPath;  // the Windows path of the file when it can be used
  ArgumentProblem problem = ArgumentProblem::None;
};

/// Resolves a named file ("C:\Tracks\Dune.prj", "z:/home/ann/Dune.prj", "Dune.prj",
/// "/home/ann/Dune.prj") to the Windows path the program works with, checking that it is an
/// existing regular file this user may read.
ArgumentPath ResolveArgumentPath(const std::string& given);

}  // namespace vpm::platform
