// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classic runtime's number and text conversions, written once. Every number that goes into a
// file, a caption or a message is formatted here; nothing else in the program formats by hand.
#include <cstdint>
#include <string>
#include <string_view>

namespace vpm {

/// Leading-number parse: blanks, tabs and line feeds are skipped anywhere, then an optional sign,
/// digits, one ".", an optional exponent ("E" or "D"); "&H1F" and "&O17" are hex and octal.
/// Stops at the first character that does not fit: "12abc" -> 12, "" -> 0, "abc" -> 0.
double Val(std::string_view text);

/// Rounds halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as the runtime's integer conversions do.
double RoundHalfEven(double x);

/// 16-bit integer conversion (halves to even). Throws RuntimeError 6 (Overflow) outside -32768..32767.
int16_t CInt(double x);
/// 32-bit integer conversion (halves to even). Throws RuntimeError 6 (Overflow) when out of range.
int32_t CLng(double x);

/// Numeric text to number, as the runtime's implicit conversion: blanks around the number are
/// allowed, anything else (or "") throws RuntimeError 13 (Type mismatch).
double CDbl(std::string_view text);

/// Whether a count read from a file (a number of sections, models, sounds) is a number at all and
/// not negative: what CDbl takes, at least 0. "abc", "-1", " six", "12abc" and "" are not counts.
bool IsCountText(std::string_view text);

/// Format(x, pattern) for digit patterns made of "0", "#" and one optional ".": "000" -> at least
/// three integer digits; "0.000000" -> six decimals. Rounds halves away from zero on the decimal
/// form of x (15 significant digits), as the runtime does. A negative result keeps its "-".
std::string Format(double x, std::string_view pattern);

/// Str(x): the number with a leading blank when not negative ("5" -> " 5", -5 -> "-5"); doubles
/// use up to 15 significant digits and drop a leading zero (0.5 -> " .5").
std::string Str(double x);
std::string Str(int64_t x);
inline std::string Str(int x) {
  return Str(static_cast<int64_t>(x));
}

/// CStr(x): the number without the leading blank (0.5 -> "0.5", 3 -> "3").
std::string CStr(double x);
std::string CStr(int64_t x);
inline std::string CStr(int x) {
  return CStr(static_cast<int64_t>(x));
}

/// Text helpers of the runtime: blanks (spaces only) trimmed as Trim$/LTrim$/RTrim$ do.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
/// Upper and lower case for the 8-bit Windows code page (ASCII letters and the Latin-1 letters).
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
/// Case-insensitive equality in the Windows code page.
bool EqualsNoCase(std::string_view a, std::string_view b);
/// A hash equal for texts that are equal by EqualsNoCase.
size_t HashNoCase(std::string_view s);
/// Hash and equality for containers keyed by names that compare without regard to case.
struct NoCaseHash {
  using is_transparent = void;  ///< looks names up by string_view without building a string
  size_t operator()(std::string_view s) const { return HashNoCase(s); }
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};
/// InStr(start, text, search) with 1-based positions; 0 when not found. start < 1 is taken as 1.
size_t InStr(size_t start, std::string_view text, std::string_view search);
/// Like InStr with no regard to case.
size_t InStrNoCase(size_t start, std::string_view text, std::string_view search);
/// InStrRev: last 1-based position of search in text, 0 when not found.
size_t InStrRev(std::string_view text, std::string_view search);
/// Mid$(text, start, length) with 1-based start; length npos = to the end.
std::string Mid(std::string_view text, size_t start, size_t length = std::string_view::npos);
std::string Left(std::string_view text, size_t n);
std::string Right(std::string_view text, size_t n);

}  // namespace vpm
