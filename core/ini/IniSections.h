// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole sections and section lists of INI-format files, through the engine the read size rule
// picks (the profile functions below 65535 bytes, the IniStore from there on).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vpm {

/// The lines of a section as the section reader returns them, however many there are: through
/// the profile functions "key=value" trimmed without comments and blank lines; through the
/// IniStore every line up to the next header as written, blank lines included. A missing file
/// or section gives an empty list.
std::vector<std::string> ReadINISectionLines(const std::string& section, const std::string& file);

/// Every section name of the file in file order (the IniStore lists the first of equal names
/// only). A missing file gives an empty list.
std::vector<std::string> ReadINISectionNames(const std::string& file);

/// Calls fn with each entry of ReadINISectionNames(file), in order, without making the list.
void ForEachINISectionName(const std::string& file, const std::function<void(std::string_view)>& fn);

/// Splits the first `count` characters of a NUL-separated list into its entries.
std::vector<std::string> SplitNulList(const std::string& buffer, size_t count);

}  // namespace vpm
