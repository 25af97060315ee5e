// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/NulBytes.h"

namespace vpm {

size_t NulByteLine(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return 0;
  size_t line = 1;
  for (size_t i = 0; i < nul; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
  }
  return line;
}

}  // namespace vpm
