#pragma once
// The text a section copy (CopyINISectionToFile / AppendINISectionToFile) writes, computed
// without writing it, so a step that copies many sections can write them all at once.
#include <optional>
#include <string>

namespace vpm {

/// What copying the section of `source` writes: "[section]" and the section's lines, each ended
/// by CR LF, read with the same buffers and up to the same first empty entry as the copy reads
/// them (the profile functions below 65535 bytes, the IniStore from there on). nullopt when the
/// section is missing or empty (the copy then returns False). Throws RuntimeError when the
/// source cannot be read.
std::optional<std::string> SectionCopyText(const std::string& section, const std::string& source);

/// The same for a source whose bytes are given, shorter than 65535 bytes (read as the profile
/// functions read a file with these bytes).
std::optional<std::string> SectionCopyTextOf(const std::string& section, const std::string& bytes);

/// AppendINISectionToFile(section, source, destination) for a destination kept in memory:
/// appends the copied text to `destination` and returns true; false when the section is missing
/// or empty, and after "Unexpected error in AppendINISectionToFile <number> - <description>"
/// when the source cannot be read.
bool AppendSectionCopy(const std::string& section, const std::string& source, std::string& destination);

}  // namespace vpm
