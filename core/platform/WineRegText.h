// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wine's own registry files (system.reg): a "WINE REGISTRY Version 2" header, key lines such as
// "[Software\\Microsoft\\Windows] 1700000000" relative to \Machine, "#time=" and "#arch=win64"
// lines, values "Name"="text" with C-like escapes (\\, \", \n, \x00e9, octal).
#include <map>
#include <optional>
#include <string>

namespace vpm::platform {

struct WineRegistry {
  bool win64 = false;  ///< "#arch=win64": 32-bit programs' keys live under Software\Wow6432Node
  /// Upper-case key path -> upper-case value name -> text ("" for values that are not text).
  std::map<std::string, std::map<std::string, std::string>> keys;

  /// The value's text; nullopt when key or value is missing. No regard to case.
  std::optional<std::string> Get(const std::string& key, const std::string& name) const;
};

/// Parses a Wine registry file. Lines it does not understand are skipped; nullopt when the text
/// does not start with Wine's header. Text outside code page 1252 reads as "?".
std::optional<WineRegistry> ParseWineRegistry(const std::string& bytes);

}  // namespace vpm::platform
