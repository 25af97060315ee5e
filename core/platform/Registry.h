// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry stand-in. HKCU lives in a per-user file in the Windows .reg export format
// (`$XDG_CONFIG_HOME/Velloran Project Manager/user.reg`), read whole and replaced atomically.
// HKLM is read-only: the same folder's `machine.reg` first, then the Wine prefix's `system.reg`
// (keys under Software\ are looked up under Software\Wow6432Node\ as well).
#include <string>

namespace vpm::platform {

enum class Hive { HKLM, HKCU };

/// Our configuration folder: $XDG_CONFIG_HOME (default ~/.config) / "Velloran Project Manager".
std::string ConfigFolder();
/// Path of our HKCU file and of our HKLM file (native paths).
std::string UserRegistryFile();
std::string MachineRegistryFile();

/// Reads a string value. Returns "" when the key or value is missing, not a string, or the file
/// is damaged or unreadable. Keys and value names are compared without regard to case.
/// Parsed files are cached and read again when their size, inode or modification time changes.
std::string RegGetString(Hive hive, const std::string& key, const std::string& valueName);

/// Creates or opens a key (RegCreateKeyEx). Returns 0 on success, else a Windows status
/// (5 access denied for HKLM or a damaged file). `existed` tells whether it was already there.
///
/// A user file that cannot be read or parsed is left exactly as it is: reads see an empty hive
/// and every write answers 5, so the file is never replaced with less than it held. Values and
/// comments the store does not understand (dword, binary, ...) are written back unchanged.
/// Other statuses: 87 for a key with an empty component, 112 disk full, 29 other write failures.
long RegCreateKey(Hive hive, const std::string& key, bool& existed);

/// Writes a string value (REG_SZ) and replaces the file atomically. Returns 0 on success.
long RegSetString(Hive hive, const std::string& key, const std::string& valueName, const std::string& data);

/// True when our user file exists but cannot be read or parsed: its settings are not used and
/// nothing is written to it until it is repaired or removed.
bool RegUserFileDamaged();

/// Drops anything cached, so the next read sees the files as they are now (tests).
void RegReload();

}  // namespace vpm::platform
