// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows registry export text format ("Windows Registry Editor Version 5.00" or "REGEDIT4"):
// key lines "[HKEY_CURRENT_USER\Software\...]" and value lines "Name"="text" (escapes \\ and \"),
// "@" for the default value, typed values such as dword:, hex:, hex(1): (REG_SZ) and hex(2):
// (REG_EXPAND_SZ). Keys and value names are compared without regard to case.
#include <optional>
#include <string>
#include <vector>

namespace vpm::platform {

/// One line (or continued lines) under a key: a value, or a comment kept as it was.
struct RegEntry {
  bool isValue = false;   ///< a value line (else a comment)
  bool isString = false;  ///< a value we read as text: "..." , hex(1): or hex(2):
  std::string name;       ///< value name, "" for the default value "@"
  std::string data;       ///< the text of a string value (code page 1252 bytes)
  std::string raw;        ///< the line(s) as read; written back unchanged while the entry is not set anew
};

struct RegKeyBlock {
  std::string path;  ///< full key path, hive included ("HKEY_CURRENT_USER\Software\X")
  std::vector<RegEntry> entries;
};

/// A whole registry text file. Nothing it held is dropped when it is written again: unknown value
/// types and comments travel as raw text.
struct RegDocument {
  bool regedit4 = false;              ///< "REGEDIT4" (8-bit hex(1) data) rather than version 5.00
  std::vector<std::string> preamble;  ///< comment lines before the first key
  std::vector<RegKeyBlock> keys;

  /// The key block with this path (no regard to case), or nullptr.
  RegKeyBlock* Find(const std::string& path);
  const RegKeyBlock* Find(const std::string& path) const;
  /// True when the key or any key below it is present.
  bool KeyExists(const std::string& path) const;
  /// The value: its text for a string value, "" for a value of another type, nullopt when missing.
  std::optional<std::string> Get(const std::string& path, const std::string& name) const;
  /// Adds the key when missing; returns it.
  RegKeyBlock& AddKey(const std::string& path);
  /// Sets a string value, adding key and value as needed.
  void SetString(const std::string& path, const std::string& name, const std::string& data);
};

/// Parses registry text (code page 1252 bytes; a UTF-16 file with its byte order mark is accepted
/// when all of it fits the code page). nullopt when the text is damaged: no header, a NUL byte, an
/// unclosed key or string, a value before any key, or a line that is none of the above.
/// Empty text is an empty document.
std::optional<RegDocument> ParseRegText(const std::string& bytes);

/// The document as version 5.00 (or REGEDIT4) text with CR LF line ends.
std::string FormatRegText(const RegDocument& doc);

}  // namespace vpm::platform
