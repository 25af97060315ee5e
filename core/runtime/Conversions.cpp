// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

bool IsValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

char UpperByte(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  // Windows-1252: à..þ (0xE0..0xFE but not ÷ 0xF7) map to À..Þ; š œ ž ÿ map to Š Œ Ž Ÿ.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  if (u == 0x9A) return static_cast<char>(0x8A);
  if (u == 0x9C) return static_cast<char>(0x8C);
  if (u == 0x9E) return static_cast<char>(0x8E);
  if (u == 0xFF) return static_cast<char>(0x9F);
  return c;
}

char LowerByte(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  if (u == 0x8A) return static_cast<char>(0x9A);
  if (u == 0x8C) return static_cast<char>(0x9C);
  if (u == 0x8E) return static_cast<char>(0x9E);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

// Decimal digits of |x| rounded to 15 significant digits: digits and the exponent of the first.
struct Decimal {
  std::string digits;  // no leading zeros unless the value is 0 ("0")
  int exponent = 0;    // value = 0.d1d2d3... * 10^exponent
  bool negative = false;
};

Decimal ToDecimal(double x) {
  Decimal d;
  d.negative = std::signbit(x) && x != 0.0;
  // d.dddddddddddddde[+-]xx, with a dot whatever the process locale says.
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
  const std::string_view text(buf, static_cast<size_t>(written.ptr - buf));
  const size_t e = text.find('e');
  std::string mant;
  for (char c : text.substr(0, e))
    if (c != '.') mant.push_back(c);
  std::string_view expText = text.substr(e + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  if (mant == "0") {
    d.digits = "0";
    d.exponent = 1;
    d.negative = false;
    return d;
  }
  d.digits = mant;
  d.exponent = exponent + 1;
  return d;
}

// True when a plain decimal number ("-0012.5e3", no blanks) is too large for a double rather
// than too small: its first significant digit lies at a positive power of ten.
bool BeyondTheLargest(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  long long place = 0;  // power of ten just above the first significant digit
  bool significant = false;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    if (t[i] != '0') significant = true;
    if (significant) ++place;
  }
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      if (significant) continue;
      if (t[i] != '0')
        significant = true;
      else
        --place;
    }
  }
  if (!significant) return false;
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    const bool minus = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (t[i] - '0');
    if (minus) exponent = -exponent;
  }
  return place + exponent > 0;
}

// Reads a decimal number (optional sign, digits, one point, optional exponent) from the start
// of `t` with a dot as the decimal point in every locale. Sets `used` to the characters read
// (0 when there is no number). Throws RuntimeError 6 (Overflow) for a number beyond the double
// range; one below it reads as zero.
double ReadDecimal(std::string_view t, size_t& used) {
  size_t sign = 0;
  if (!t.empty() && t.front() == '+') sign = 1;  // from_chars takes no "+"
  double v = 0.0;
  const char* first = t.data() + sign;
  const auto r = std::from_chars(first, t.data() + t.size(), v, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) {
    used = 0;
    return 0.0;
  }
  used = static_cast<size_t>(r.ptr - t.data());
  if (r.ec == std::errc::result_out_of_range) {
    if (BeyondTheLargest(t.substr(0, used))) throw RuntimeError(kErrOverflow);
    return t.substr(sign).front() == '-' ? -0.0 : 0.0;
  }
  if (std::isinf(v)) throw RuntimeError(kErrOverflow);
  return v;
}

// Rounds the decimal to `decimals` places after the point, halves away from zero, and returns
// the integer part and fraction part as digit strings.
void RoundDecimal(const Decimal& d, int decimals, std::string& intPart, std::string& fracPart) {
  // Build the full digit string with the point at position `exponent`.
  std::string all;
  int pointPos = d.exponent;
  if (pointPos <= 0) {
    all = std::string(static_cast<size_t>(-pointPos) + 1, '0') + d.digits;
    pointPos = 1;
  } else {
    all = d.digits;
    if (static_cast<int>(all.size()) < pointPos) all.append(static_cast<size_t>(pointPos) - all.size(), '0');
  }
  size_t keep = static_cast<size_t>(pointPos + decimals);
  if (all.size() < keep) all.append(keep - all.size(), '0');
  bool roundUp = all.size() > keep && all[keep] >= '5';
  all.resize(keep);
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0) {
      if (all[static_cast<size_t>(i)] == '9') {
        all[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++all[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      all.insert(all.begin(), '1');
      ++pointPos;
    }
  }
  intPart = all.substr(0, static_cast<size_t>(pointPos));
  fracPart = all.substr(static_cast<size_t>(pointPos));
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "" : intPart.substr(nz);
}

std::string DoubleText(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  Decimal d = ToDecimal(x);
  std::string out = d.negative ? "-" : "";
  if (d.digits == "0") return "0";
  if (d.exponent > 15 || d.exponent < -14) {
    // Scientific form, as the runtime: 1E+16, 1.5E-20
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    const int e = d.exponent - 1;
    std::string digits = std::to_string(std::abs(e));
    if (digits.size() < 2) digits.insert(0, "0");
    return out + (e < 0 ? "E-" : "E+") + digits;
  }
  if (d.exponent <= 0) {
    out += "0." + std::string(static_cast<size_t>(-d.exponent), '0') + d.digits;
  } else if (static_cast<int>(d.digits.size()) <= d.exponent) {
    out += d.digits + std::string(static_cast<size_t>(d.exponent) - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, static_cast<size_t>(d.exponent)) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent));
  }
  return out;
}

}  // namespace

double Val(std::string_view text) {
  std::string clean;
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && IsValBlank(text[i])) ++i;
  };
  skip();
  if (i + 1 < text.size() && text[i] == '&') {
    char k = UpperByte(text[i + 1]);
    int base = k == 'H' ? 16 : k == 'O' ? 8 : 0;
    if (base) {
      i += 2;
      long long v = 0;
      for (; i < text.size(); ++i) {
        if (IsValBlank(text[i])) continue;
        char c = UpperByte(text[i]);
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
        if (digit >= base) break;
        v = v * base + digit;
        if (v > 0xFFFFFFFFLL) break;
      }
      // Hex and octal literals are 16- or 32-bit two's complement, as in the runtime.
      if (v <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
      return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
  }
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) clean.push_back(text[i++]);
  bool seenPoint = false, seenDigit = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (IsValBlank(c)) continue;
    if (c >= '0' && c <= '9') {
      clean.push_back(c);
      seenDigit = true;
    } else if (c == '.' && !seenPoint) {
      clean.push_back(c);
      seenPoint = true;
    } else {
      break;
    }
  }
  if (seenDigit && i < text.size() && (UpperByte(text[i]) == 'E' || UpperByte(text[i]) == 'D')) {
    size_t j = i + 1;
    std::string exp = "e";
    while (j < text.size() && IsValBlank(text[j])) ++j;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) exp.push_back(text[j++]);
    bool expDigit = false;
    for (; j < text.size(); ++j) {
      if (IsValBlank(text[j])) continue;
      if (text[j] < '0' || text[j] > '9') break;
      exp.push_back(text[j]);
      expDigit = true;
    }
    if (expDigit) clean += exp;
  }
  if (!seenDigit) return 0.0;
  size_t used = 0;
  return ReadDecimal(clean, used);
}

double RoundHalfEven(double x) { return std::nearbyint(x); }

int16_t CInt(double x) {
  double r = RoundHalfEven(x);
  if (!(r >= -32768.0 && r <= 32767.0)) throw RuntimeError(kErrOverflow);
  return static_cast<int16_t>(r);
}

int32_t CLng(double x) {
  double r = RoundHalfEven(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw RuntimeError(kErrOverflow);
  return static_cast<int32_t>(r);
}

double CDbl(std::string_view text) {
  std::string t = Trim(text);
  while (!t.empty() && (t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.pop_back();
  if (t.empty()) throw RuntimeError(kErrTypeMismatch);
  const size_t start = t.find_first_not_of(" \t\n\v\f\r");
  if (start == std::string::npos) throw RuntimeError(kErrTypeMismatch);
  const std::string_view number = std::string_view(t).substr(start);
  size_t used = 0;
  const double v = ReadDecimal(number, used);
  if (used == 0 || used != number.size()) throw RuntimeError(kErrTypeMismatch);
  return v;
}

bool IsCountText(std::string_view text) {
  try {
    return !text.empty() && CDbl(text) >= 0;
  } catch (const RuntimeError&) {
    return false;
  }
}

std::string Format(double x, std::string_view pattern) {
  size_t point = pattern.find('.');
  std::string_view intPat = pattern.substr(0, point);
  std::string_view fracPat = point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
  size_t minInt = 0;
  for (char c : intPat)
    if (c == '0') ++minInt;
  int decimals = static_cast<int>(fracPat.size());
  size_t minFrac = 0;
  for (char c : fracPat)
    if (c == '0') ++minFrac;

  Decimal d = ToDecimal(x);
  std::string ip, fp;
  RoundDecimal(d, decimals, ip, fp);
  while (fp.size() > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
  if (ip.size() < minInt) ip.insert(0, minInt - ip.size(), '0');
  bool allZero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
  std::string out = (d.negative && !allZero) ? "-" : "";
  out += ip;
  if (point != std::string_view::npos && (!fp.empty() || minFrac == 0)) {
    if (!fp.empty() || fracPat.empty()) out += "." + fp;
    else out += ".";
  }
  return out;
}

std::string CStr(double x) { return DoubleText(x); }
std::string CStr(int64_t x) { return std::to_string(x); }

std::string Str(double x) {
  std::string t = DoubleText(x);
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  return (t[0] == '-') ? t : " " + t;
}

std::string Str(int64_t x) { return x < 0 ? std::to_string(x) : " " + std::to_string(x); }

std::string Trim(std::string_view s) { return RTrim(LTrim(s)); }
std::string LTrim(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}
std::string RTrim(std::string_view s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i + 1));
}

std::string UCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperByte(c);
  return out;
}
std::string LCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerByte(c);
  return out;
}
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperByte(a[i]) != UpperByte(b[i])) return false;
  return true;
}

size_t HashNoCase(std::string_view s) {
  uint64_t h = 1469598103934665603ull ^ s.size();
  for (char c : s) h = (h ^ static_cast<unsigned char>(UpperByte(c))) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

size_t InStr(size_t start, std::string_view text, std::string_view search) {
  if (start < 1) start = 1;
  if (start > text.size() + 1) return 0;
  size_t p = text.find(search, start - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}
size_t InStrNoCase(size_t start, std::string_view text, std::string_view search) {
  return InStr(start, UCase(text), UCase(search));
}
size_t InStrRev(std::string_view text, std::string_view search) {
  size_t p = text.rfind(search);
  return p == std::string_view::npos ? 0 : p + 1;
}
std::string Mid(std::string_view text, size_t start, size_t length) {
  if (start < 1) start = 1;
  if (start > text.size()) return {};
  return std::string(text.substr(start - 1, length));
}
std::string Left(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }
std::string Right(std::string_view text, size_t n) {
  return n >= text.size() ? std::string(text) : std::string(text.substr(text.size() - n));
}

}  // namespace vpm
