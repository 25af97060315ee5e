// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes our own registry files for a test (HKLM machine file and HKCU user file) and makes the
// store read them afresh. Each test runs with its own XDG_CONFIG_HOME (set by the test runner).
#include <string>
#include <utility>
#include <vector>

namespace vpm::test {

struct RegValue {
  std::string key;    ///< e.g. "Software\\Microsoft\\Microsoft Games\\Motocross Madness 2"
  std::string name;   ///< value name
  std::string data;   ///< string data
};

/// Replaces our HKLM file with these values (none: the file is removed).
void WriteMachineRegistry(const std::vector<RegValue>& values);
/// Replaces our HKCU file with these values (none: the file is removed).
void WriteUserRegistry(const std::vector<RegValue>& values);
/// Registers a game and an editor folder (Windows paths) in the HKLM file.
void RegisterInstallation(const std::string& gameWin, const std::string& editorWin);

}  // namespace vpm::test
