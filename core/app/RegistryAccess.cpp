// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RegistryAccess.h"

namespace vpm {

std::string GetRegStr(const std::string& key, const std::string& valueName, Hive hive) {
  // The store answers "" for a missing key, a missing value and a value of size 0 alike.
  return platform::RegGetString(hive, key, valueName);
}

long CreateRegKey(Hive hive, const std::string& key, bool& existed) { return platform::RegCreateKey(hive, key, existed); }

void SaveRegStr(const std::string& valueName, const std::string& data, const std::string& key, Hive hive) {
  if (!key.empty()) {
    bool existed = false;
    if (CreateRegKey(hive, key, existed) != 0) return;
  }
  platform::RegSetString(hive, key, valueName, data);
}

void SaveDefaultDir(const AppState& state) {
  SaveRegStr("DefaultDir", state.DefaultDir, "Software\\" + state.MsgTitle, Hive::HKCU);
}

}  // namespace vpm
