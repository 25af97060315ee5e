// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WineRegText.h"

#include "platform/NativeNames.h"
#include "runtime/Conversions.h"

namespace vpm::platform {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void PutChar(std::string& out, char32_t ch) {
  int b = UnicodeToCp1252(ch);
  out.push_back(b < 0 ? '?' : static_cast<char>(b));
}

// Reads Wine's escaped text from s[pos] up to the unescaped `end` character; moves pos past it.
bool ReadEscaped(const std::string& s, size_t& pos, char end, std::string& out) {
  out.clear();
  std::string raw;  // bytes outside escapes, converted from UTF-8 when they are
  auto flush = [&] {
    out += NativeNameToWin(raw);
    raw.clear();
  };
  for (size_t i = pos; i < s.size(); ++i) {
    char c = s[i];
    if (c == end) {
      flush();
      pos = i + 1;
      return true;
    }
    if (c != '\\' || i + 1 >= s.size()) {
      raw.push_back(c);
      continue;
    }
    flush();
    char e = s[++i];
    switch (e) {
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'a':
        out.push_back('\a');
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'v':
        out.push_back('\v');
        break;
      case 'x': {
        char32_t ch = 0;
        int n = 0;
        while (n < 4 && i + 1 < s.size() && HexDigit(s[i + 1]) >= 0) ch = ch * 16 + HexDigit(s[++i]), ++n;
        PutChar(out, ch);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          char32_t ch = e - '0';
          for (int n = 1; n < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++n)
            ch = ch * 8 + (s[++i] - '0');
          PutChar(out, ch);
        } else {
          out.push_back(e);  // \\ \" \] and anything else: the character itself
        }
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> WineRegistry::Get(const std::string& key, const std::string& name) const {
  auto k = keys.find(UCase(key));
  if (k == keys.end()) return std::nullopt;
  auto v = k->second.find(UCase(name));
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}

std::optional<WineRegistry> ParseWineRegistry(const std::string& text) {
  if (text.compare(0, 21, "WINE REGISTRY Version") != 0) return std::nullopt;
  WineRegistry reg;
  std::map<std::string, std::string>* current = nullptr;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line == "#arch=win64") {
      reg.win64 = true;
    } else if (line[0] == '[') {
      size_t pos = 1;
      std::string key;
      current = ReadEscaped(line, pos, ']', key) ? &reg.keys[UCase(key)] : nullptr;
    } else if ((line[0] == '"' || line[0] == '@') && current) {
      size_t pos = 1;
      std::string name;
      if (line[0] == '"' && !ReadEscaped(line, pos, '"', name)) continue;
      if (pos >= line.size() || line[pos] != '=') continue;
      ++pos;
      std::string data;
      if (line.compare(pos, 7, "str(2):") == 0) pos += 7;
      if (pos < line.size() && line[pos] == '"') {
        ++pos;
        if (!ReadEscaped(line, pos, '"', data)) continue;
      }
      (*current)[UCase(name)] = data;
    }
  }
  return reg;
}

}  // namespace vpm::platform
