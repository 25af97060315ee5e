// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/FileParse.h"

#include "runtime/Conversions.h"

namespace vpm {

std::string ParseDrive(const std::string& path) {
  size_t c = InStr(1, path, ":");
  return c ? Left(path, c) : std::string();
}

std::string ParseDirectory(const std::string& path) {
  std::string s = Trim(path);
  if (size_t c = InStr(1, s, ":")) s = Mid(s, c + 1);
  size_t b = InStrRev(s, "\\");
  return b ? Left(s, b - 1) : std::string();
}

std::string ParseBaseName(const std::string& path) {
  std::string s = Trim(path);
  if (size_t c = InStr(1, s, ":")) s = Mid(s, c + 1);
  if (size_t b = InStrRev(s, "\\")) s = Mid(s, b + 1);
  if (size_t d = InStr(1, s, ".")) return Left(s, d - 1);
  return s;
}

}  // namespace vpm
