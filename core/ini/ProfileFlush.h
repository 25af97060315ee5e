// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making the profile functions forget what they hold of a file, so the next read sees the file
// as it is on disk now (WritePrivateProfileString with section, key and value all absent).
#include <string>

namespace vpm {

/// Drops the cached copy of an INI-format file; collected IniStore changes to it are written
/// first, so nothing written through WriteINIString is lost or read stale.
void FlushProfileCache(const std::string& file);

}  // namespace vpm
