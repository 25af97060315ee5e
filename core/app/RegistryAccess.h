// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's registry helpers on top of the platform's registry store.
#include <string>

#include "app/AppState.h"
#include "platform/Registry.h"

namespace vpm {

using platform::Hive;

/// Reads a string value; "" when the key or value is missing, empty or unreadable.
std::string GetRegStr(const std::string& key, const std::string& valueName, Hive hive);

/// Creates or opens a key; `existed` tells whether it was there. Returns the platform status
/// (0 = success).
long CreateRegKey(Hive hive, const std::string& key, bool& existed);

/// Writes a string value under key (created when missing); failures are ignored, as in the
/// original: the value simply is not stored.
void SaveRegStr(const std::string& valueName, const std::string& data, const std::string& key, Hive hive);

/// Stores DefaultDir under "Software\<MsgTitle>".
void SaveDefaultDir(const AppState& state);

}  // namespace vpm
