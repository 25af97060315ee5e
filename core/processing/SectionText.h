// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text a section copy (CopyINISectionToFile / AppendINISectionToFile) writes, computed
// without writing it, so a step that copies many sections can write them all at once.
#include <optional>
#include <string>

#include "ini/SectionCopy.h"

namespace vpm {

/// SectionCopyText (ini/SectionCopy.h) for a source whose bytes are given, shorter than 65535
/// bytes (read as the profile functions read a file with these bytes).
std::optional<std::string> SectionCopyTextOf(const std::string& section, const std::string& bytes);

/// AppendINISectionToFile(section, source, destination) for a destination kept in memory:
/// appends the copied text to `destination` and returns true; false when the section is missing
/// or empty, and after "Unexpected error in AppendINISectionToFile <number> - <description>"
/// when the source cannot be read.
bool AppendSectionCopy(const std::string& section, const std::string& source, std::string& destination);

}  // namespace vpm
