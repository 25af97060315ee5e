// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NativeNames.h"

#include <cstdint>

namespace vpm::platform {
namespace {

// Code page 1252, 0x80..0x9F; the bytes Windows leaves undefined map to the C1 code points.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at s[i]; returns false for anything malformed.
bool DecodeUtf8(std::string_view s, size_t& i, uint32_t& cp) {
  auto b0 = static_cast<unsigned char>(s[i]);
  int extra;
  uint32_t min;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (i + extra >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += extra + 1;
  return true;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

int UnicodeToCp1252(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
  for (int k = 0; k < 32; ++k)
    if (kHigh[k] == ch) return 0x80 + k;
  return -1;
}

std::string WinNameToNative(std::string_view winName) {
  if (IsAscii(winName)) return std::string(winName);
  std::string out;
  out.reserve(winName.size() * 2);
  for (char c : winName) {
    auto u = static_cast<unsigned char>(c);
    AppendUtf8(out, Cp1252ToUnicode(u));
  }
  return out;
}

std::string NativeNameToWin(std::string_view nativeName) {
  if (IsAscii(nativeName)) return std::string(nativeName);
  std::string out;
  out.reserve(nativeName.size());
  for (size_t i = 0; i < nativeName.size();) {
    uint32_t cp;
    if (!DecodeUtf8(nativeName, i, cp)) return std::string(nativeName);
    int b = UnicodeToCp1252(cp);
    if (b < 0) return std::string(nativeName);
    out.push_back(static_cast<char>(b));
  }
  return out;
}

std::u32string OutsideCodePage(std::string_view nativeName, std::string* shown) {
  std::u32string outside;
  if (shown) shown->clear();
  for (size_t i = 0; i < nativeName.size();) {
    uint32_t cp;
    if (!DecodeUtf8(nativeName, i, cp)) {
      cp = 0xFFFD;
      ++i;
    }
    const int b = UnicodeToCp1252(cp);
    if (b < 0) outside.push_back(static_cast<char32_t>(cp));
    if (shown) shown->push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return outside;
}

}  // namespace vpm::platform
