// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modification stamp of a project file, as taken when the project is opened and compared
// again before processing to notice files changed behind the program's back.
#include <string>

namespace vpm {

/// The file's last-modified date-time in the general date format, with every blank removed and
/// in upper case ("3/7/2026 9:05:01 PM" -> "3/7/20269:05:01PM"). Throws RuntimeError 53 when
/// the file is missing.
std::string ProjectFileStamp(const std::string& file);

}  // namespace vpm
