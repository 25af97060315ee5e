// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names between the Windows code page and the native file system. Windows paths inside the
// program are bytes in code page 1252; native names on Linux are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace vpm::platform {

/// The Unicode character of a code page 1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte);
/// The code page 1252 byte of a Unicode character, or -1 when the code page has none.
int UnicodeToCp1252(char32_t ch);

/// A Windows name (code page 1252 bytes) as a native UTF-8 name. ASCII is unchanged.
std::string WinNameToNative(std::string_view winName);

/// A native name as a Windows name: UTF-8 whose characters all exist in code page 1252 is
/// converted; anything else (invalid UTF-8, characters outside the code page) is kept byte for
/// byte, so that the name can still be found again by comparing with this same conversion.
std::string NativeNameToWin(std::string_view nativeName);

/// The characters of a native name that code page 1252 has no byte for, in order (a byte that
/// is no UTF-8 counts as U+FFFD). `shown`, when given, gets the name in the code page with each
/// of them as "?".
std::u32string OutsideCodePage(std::string_view nativeName, std::string* shown = nullptr);

}  // namespace vpm::platform
