// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/NumberedSections.h"

#include <string_view>
#include <vector>

#include "ini/IniSections.h"
#include "runtime/Conversions.h"

namespace vpm {
namespace {

bool SameNoCase(char a, char b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(a) == lower(b);
}

// The number after the prefix when name is prefix + a number as CStr writes it; -1 otherwise.
int64_t NumberAfter(const std::string& prefix, std::string_view name) {
  if (name.size() <= prefix.size() || name.size() - prefix.size() > 18) return -1;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (!SameNoCase(prefix[i], name[i])) return -1;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

int64_t LastNumberedSection(const std::string& prefix, int64_t from, int64_t to, const std::string& file) {
  int64_t last = from - 1;
  ForEachINISectionName(file, [&](std::string_view name) {
    const int64_t n = NumberAfter(prefix, name);
    if (n >= from && n <= to && n > last) last = n;
  });
  return last;
}

int64_t LastNumberedKey(const std::string& section, const std::string& prefix, int64_t from, int64_t to,
                        const std::string& file) {
  int64_t last = from - 1;
  for (const std::string& line : ReadINISectionLines(section, file)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const size_t b = line.find_first_not_of(" \t");
    const size_t e = line.find_last_not_of(" \t", eq - (eq > 0 ? 1 : 0));
    if (b == std::string::npos || e == std::string::npos || b >= eq || e < b) continue;
    const int64_t n = NumberAfter(prefix, line.substr(b, e - b + 1));
    if (n >= from && n <= to && n > last) last = n;
  }
  return last;
}

std::string KeyCountCutText(const std::string& key, const std::string& count, const std::string& file,
                            const std::string& lastKey) {
  const std::string last = lastKey.empty() ? "there is none" : "the last is " + lastKey;
  return key + "=" + count + " in " + file + " counts more entries than the file holds (" + last + ").";
}

std::string CountCutText(const std::string& key, const std::string& count, const std::string& file,
                         const std::string& lastSection) {
  const std::string last = lastSection.empty() ? "there is none" : "the last is [" + lastSection + "]";
  return key + "=" + count + " in " + file + " counts more sections than the file holds (" + last + ").";
}

}  // namespace vpm
