// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/ValuePaths.h"

namespace vpm {

std::string OutsideFolderText(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value, const std::string& folder) {
  return key + "=" + value + " in [" + section + "] of " + file + " leads outside " + folder + ".";
}

}  // namespace vpm
