// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copying one section of an INI-format file into another file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vpm {

/// Writes "[section]" and the section's lines (each ending CR LF) as the new content of
/// destination. The section is read through the profile functions when the source is shorter
/// than 65535 bytes, else through the IniStore, and copied whole: every line however long, blank
/// lines left out (a copy cut to a fixed buffer, or ended at the first blank line, would drop
/// the keys after the cut). Returns false, leaving the destination untouched, when the section is
/// missing or empty. An error shows "Unexpected error in
/// CopyINISectionToFile " number " - " description and returns false.
bool CopyINISectionToFile(const std::string& section, const std::string& source, const std::string& destination);

/// What copying the section of `source` writes: "[section]" and the section's lines, each ended
/// by CR LF, whole, blank lines left out. nullopt when the section is missing or empty. Throws RuntimeError when the
/// source cannot be read.
std::optional<std::string> SectionCopyText(const std::string& section, const std::string& source);

/// What copying each section of that name writes, in file order: "[section]" and its lines, each
/// ended by CR LF, whole, blank lines left out; nullopt for a section without lines. Empty when
/// there is no such section. Throws RuntimeError when the source cannot be read.
std::vector<std::optional<std::string>> EachSectionCopyText(const std::string& section, const std::string& source);

/// The lines EachSectionCopyText copies, without the copy: for each section of that name, in file
/// order, its lines as the engine reads them (empty ones included: a copy leaves them out). The
/// views point into the IniStore's text, valid until the next call into the INI engines, or, for
/// a source the profile functions read, into `storage`. Throws RuntimeError when the source
/// cannot be read.
std::vector<std::vector<std::string_view>> EachSectionLines(const std::string& section, const std::string& source,
                                                            std::vector<std::vector<std::string>>& storage);

/// The size of the copy of these lines (SectionLinesText), and the copy appended to `out`.
size_t SectionCopySize(std::string_view section, const std::vector<std::string_view>& lines);
void AppendSectionLinesText(std::string& out, std::string_view section, const std::vector<std::string_view>& lines);

/// The copied text for a section's lines as an engine reads them: "[section]" and each line
/// ended by CR LF, blank lines left out; nullopt for no lines.
std::optional<std::string> SectionLinesText(const std::string& section, const std::vector<std::string>& lines);

/// What copying every section of that name writes: for each, in file order, "[section]" and its
/// lines as the engine reads them, whole, blank lines left out. nullopt when there is no such
/// section or none has a line. Throws RuntimeError when the source cannot be read.
std::optional<std::string> EverySectionCopyText(const std::string& section, const std::string& source);

/// Appends every section of that name (EverySectionCopyText) to destination in one write; a file
/// with two sections of one name keeps both, the first one, which readers take, first. Errors
/// show "Unexpected error in AppendINISectionToFile " ...
bool AppendEveryINISectionToFile(const std::string& section, const std::string& source, const std::string& destination);

/// The same, but the header and lines are added at the end of destination (created if needed).
/// Errors show "Unexpected error in AppendINISectionToFile " ...
bool AppendINISectionToFile(const std::string& section, const std::string& source, const std::string& destination);

}  // namespace vpm
