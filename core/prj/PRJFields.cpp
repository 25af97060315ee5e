// SPDX-License-Identifier: GPL-3.0-or-later
#include "prj/PRJFields.h"

namespace vpm {

std::string PRJFieldText(const std::string& file, const PRJField& field) {
  std::string text = file.substr(field.offset, field.width);
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

}  // namespace vpm
