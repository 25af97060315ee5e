// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormView.h"

#include "runtime/Conversions.h"

namespace vpm {

namespace {

// The place of a character in a sorted list box's order: "|" (which parts the fields of the
// program's working-list items) first, then the other signs in code order, the digits, the
// letters without regard to case, and last the upper half of the code page in code order.
char16_t ListWeight(unsigned char c) {
  if (c == '|') return 0;
  if (c >= '0' && c <= '9') return static_cast<char16_t>(0x200 + c);
  if (c >= 'A' && c <= 'Z') return static_cast<char16_t>(0x300 + c);
  if (c >= 'a' && c <= 'z') return static_cast<char16_t>(0x300 + c - 'a' + 'A');
  if (c < 0x80) return static_cast<char16_t>(0x100 + c);
  return static_cast<char16_t>(0x400 + c);
}

}  // namespace

std::u16string ListSortKey(const std::string& text) {
  const std::string upper = UCase(text);
  std::u16string key(upper.size(), u'\0');
  for (size_t i = 0; i < upper.size(); ++i) key[i] = ListWeight(static_cast<unsigned char>(upper[i]));
  return key;
}

bool ListSortsBefore(const std::string& a, const std::string& b) {
  return ListSortKey(a) < ListSortKey(b);
}

}  // namespace vpm
