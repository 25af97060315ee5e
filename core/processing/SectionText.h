// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text a section copy (CopyINISectionToFile / AppendINISectionToFile) writes, computed
// without writing it, so a step that copies many sections can write them all at once.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

/// One key and value written into a copied section.
using KeyWrite = std::pair<std::string_view, std::string_view>;

/// What a section copy `copy` ("[section]" and its lines, each ended by CR LF, as SectionCopyText
/// gives it) gives after it is written whole to a file, the writes are made there one by one
/// (WriteINIString) and the section is copied from that file again: the lines as the profile
/// functions read them, a written key's line "<key as spelled>=<value>" in its place, a new key
/// after the other lines. Computed on the lines, without the file. nullopt for a copy this does
/// not cover (a line holding a lone CR, LF or NUL, a header line, another header than
/// "[section]", a value with a line break or NUL, a key that is not a plain name): the caller then
/// makes the edit through the file.
std::optional<std::string> EditedSectionCopy(std::string_view copy, std::string_view section,
                                             const std::vector<KeyWrite>& writes);

/// EditedSectionCopy for the copy of a section given by its lines (as EachSectionLines gives
/// them: the copy leaves the empty ones out), appended to `out` without the copy being made.
/// Returns false, leaving `out` as it was, where EditedSectionCopy gives nullopt.
bool AppendEditedSection(std::string& out, std::string_view section, const std::vector<std::string_view>& lines,
                         const std::vector<KeyWrite>& writes);

}  // namespace vpm
