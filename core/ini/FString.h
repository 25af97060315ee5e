// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splitting delimited text and file paths. Positions are 1-based; GetElement works with 16-bit
// counters and positions (texts up to 32767 characters), GetNextElement with 32-bit positions.
// Delimiters are compared exactly (case-sensitive). An unexpected error is shown as a message
// ("GetElement: ", "GetNextElement: ", "Substitute: " followed by number - description).
#include <cstdint>
#include <string>

namespace vpm {

/// The index-th piece (0 first) of text cut at every occurrence of delimiter. A text without the
/// delimiter is its own piece 0; an index past the last piece gives "". A text longer than 32767
/// characters shows "GetElement:  6 - Overflow" and gives "".
std::string GetElement(const std::string& text, const std::string& delimiter, int index);

/// Reads the piece of text that starts at pos (1-based) and moves pos past the delimiter after
/// it; at the last piece pos becomes the length of the text, which is also the end marker (pos
/// equal to the length gives "" and leaves pos alone). Callers loop while pos < length.
std::string GetNextElement(const std::string& text, const std::string& delimiter, int32_t& pos);

/// Replaces every occurrence of search by replacement, searching again after each replacement so
/// that pieces joined by a replacement are found too. Ends even when the replacement contains
/// the search text (the search then goes on after the inserted text). An empty search text
/// changes nothing.
std::string Substitute(const std::string& text, const std::string& search, const std::string& replacement);

/// The last component of a path ("C:\Tracks\Dune\Dune.prj" -> "Dune.prj"; a path ending in "\"
/// gives its last folder name; a name without "\" is returned whole). "/" separates as "\" does.
std::string GetFileName(const std::string& path);

/// The file name without folder, drive and last extension ("C:\a.b\track.old.prj" -> "track.old");
/// "/" separates as "\" does.
std::string GetFileNameNoExt(const std::string& path);

/// The extension after the last dot of the file name, without the dot; "" when there is none.
std::string GetFileExt(const std::string& path);

/// The path up to and including the separator before the file name ("C:\Tracks\Dune\").
std::string GetFilePath(const std::string& path);

}  // namespace vpm
