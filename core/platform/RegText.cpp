// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RegText.h"

#include <cctype>
#include <unordered_map>

#include "platform/NativeNames.h"
#include "runtime/Conversions.h"

namespace vpm::platform {
namespace {

constexpr const char* kHeader5 = "Windows Registry Editor Version 5.00";
constexpr const char* kHeader4 = "REGEDIT4";

std::string TrimBlanks(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// UTF-16LE text (after its byte order mark) to code page 1252; false when a character has no byte.
bool Utf16ToCp1252(const std::string& bytes, size_t start, std::string& out) {
  out.clear();
  for (size_t i = start; i + 1 < bytes.size(); i += 2) {
    char32_t ch = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    int b = UnicodeToCp1252(ch);
    if (b < 0) return false;
    out.push_back(static_cast<char>(b));
  }
  return bytes.size() % 2 == start % 2;
}

// Reads a quoted string starting at s[pos] == '"' with the escapes \\ and \" (any other
// backslash stays as it is). Moves pos past the closing quote; false when it is missing.
bool ReadQuoted(const std::string& s, size_t& pos, std::string& out) {
  out.clear();
  for (size_t i = pos + 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
      out.push_back(s[++i]);
    } else if (c == '"') {
      pos = i + 1;
      return true;
    } else {
      out.push_back(c);
    }
  }
  return false;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "41,00,42,00" (blanks and line continuations already removed) to bytes.
bool ParseHexBytes(const std::string& list, std::string& bytes) {
  bytes.clear();
  size_t i = 0;
  while (i < list.size()) {
    size_t end = list.find(',', i);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(i, end - i);
    if (item.empty() || item.size() > 2) return false;
    int value = 0;
    for (char c : item) {
      int d = HexDigit(c);
      if (d < 0) return false;
      value = value * 16 + d;
    }
    bytes.push_back(static_cast<char>(value));
    i = end + 1;
    if (end + 1 == list.size()) return false;  // a trailing comma
  }
  return true;
}

// The text of hex(1)/hex(2) data: UTF-16LE in version 5.00, bytes in REGEDIT4; up to the first NUL.
bool DecodeHexString(const std::string& bytes, bool regedit4, std::string& text) {
  text.clear();
  if (regedit4) {
    text = bytes.substr(0, bytes.find('\0'));
    return true;
  }
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t ch = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (ch == 0) return true;
    int b = UnicodeToCp1252(ch);
    text.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return true;
}

std::string HexList(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(',');
    auto b = static_cast<unsigned char>(bytes[i]);
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// A type prefix such as "dword:", "hex:" or "hex(2):"; sets the length through the colon.
bool TypePrefix(const std::string& s, size_t pos, std::string& type, size_t& len) {
  size_t i = pos;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
  if (i == pos) return false;
  if (i < s.size() && s[i] == '(') {
    size_t close = s.find(')', i);
    if (close == std::string::npos || close == i + 1) return false;
    for (size_t k = i + 1; k < close; ++k)
      if (HexDigit(s[k]) < 0) return false;
    i = close + 1;
  }
  if (i >= s.size() || s[i] != ':') return false;
  type = LCase(s.substr(pos, i - pos));
  len = i + 1 - pos;
  return true;
}

std::string ValueLine(const RegEntry& e, bool regedit4) {
  std::string name = e.name.empty() ? "@" : Quote(e.name);
  if (e.data.find_first_of("\r\n") == std::string::npos && e.data.find('\0') == std::string::npos)
    return name + "=" + Quote(e.data);
  // Text a quoted string cannot hold goes as REG_SZ bytes.
  std::string bytes;
  for (char c : e.data) {
    if (regedit4) {
      bytes.push_back(c);
    } else {
      char32_t ch = Cp1252ToUnicode(static_cast<unsigned char>(c));
      bytes.push_back(static_cast<char>(ch & 0xFF));
      bytes.push_back(static_cast<char>(ch >> 8));
    }
  }
  bytes.append(regedit4 ? 1 : 2, '\0');
  return name + "=hex(1):" + HexList(bytes);
}

}  // namespace

RegKeyBlock* RegDocument::Find(const std::string& path) {
  for (auto& k : keys)
    if (EqualsNoCase(k.path, path)) return &k;
  return nullptr;
}

const RegKeyBlock* RegDocument::Find(const std::string& path) const {
  return const_cast<RegDocument*>(this)->Find(path);
}

bool RegDocument::KeyExists(const std::string& path) const {
  std::string upper = UCase(path) + "\\";
  for (const auto& k : keys) {
    std::string key = UCase(k.path) + "\\";
    if (key.compare(0, upper.size(), upper) == 0) return true;
  }
  return false;
}

std::optional<std::string> RegDocument::Get(const std::string& path, const std::string& name) const {
  const RegKeyBlock* key = Find(path);
  if (!key) return std::nullopt;
  for (auto it = key->entries.rbegin(); it != key->entries.rend(); ++it)
    if (it->isValue && EqualsNoCase(it->name, name)) return it->isString ? it->data : std::string();
  return std::nullopt;
}

RegKeyBlock& RegDocument::AddKey(const std::string& path) {
  if (RegKeyBlock* key = Find(path)) return *key;
  keys.push_back(RegKeyBlock{path, {}});
  return keys.back();
}

void RegDocument::SetString(const std::string& path, const std::string& name, const std::string& data) {
  RegKeyBlock& key = AddKey(path);
  for (auto it = key.entries.rbegin(); it != key.entries.rend(); ++it) {
    if (it->isValue && EqualsNoCase(it->name, name)) {
      it->isString = true;
      it->data = data;
      it->raw.clear();
      return;
    }
  }
  RegEntry e;
  e.isValue = e.isString = true;
  e.name = name;
  e.data = data;
  key.entries.push_back(std::move(e));
}

std::optional<RegDocument> ParseRegText(const std::string& input) {
  std::string text;
  if (input.size() >= 2 && input[0] == '\xFF' && input[1] == '\xFE') {
    if (!Utf16ToCp1252(input, 2, text)) return std::nullopt;
  } else if (input.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    text = input.substr(3);
  } else {
    text = input;
  }
  if (text.find('\0') != std::string::npos) return std::nullopt;

  std::vector<std::string> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }

  RegDocument doc;
  size_t i = 0;
  while (i < lines.size() && TrimBlanks(lines[i]).empty()) ++i;
  if (i == lines.size()) return doc;  // nothing in it yet
  std::string header = TrimBlanks(lines[i++]);
  if (header == kHeader4)
    doc.regedit4 = true;
  else if (header != kHeader5)
    return std::nullopt;

  RegKeyBlock* current = nullptr;
  std::unordered_map<std::string, size_t> index;
  for (; i < lines.size(); ++i) {
    std::string line = TrimBlanks(lines[i]);
    if (line.empty()) continue;
    if (line[0] == ';') {
      if (current)
        current->entries.push_back(RegEntry{false, false, "", "", lines[i]});
      else
        doc.preamble.push_back(lines[i]);
      continue;
    }
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3 || line[1] == '-') return std::nullopt;
      // The same key twice is one key; an index keeps large files from taking quadratic time.
      std::string path = line.substr(1, line.size() - 2);
      auto [it, added] = index.emplace(UCase(path), doc.keys.size());
      if (added) doc.keys.push_back(RegKeyBlock{path, {}});
      current = &doc.keys[it->second];
      continue;
    }
    if (line[0] != '"' && line[0] != '@') return std::nullopt;
    if (!current) return std::nullopt;
    RegEntry e;
    e.isValue = true;
    e.raw = lines[i];
    size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (!ReadQuoted(line, pos, e.name)) {
      return std::nullopt;
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    ++pos;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    std::string type;
    size_t typeLen = 0;
    if (pos < line.size() && line[pos] == '"') {
      if (!ReadQuoted(line, pos, e.data) || !TrimBlanks(line.substr(pos)).empty()) return std::nullopt;
      e.isString = true;
    } else if (line.substr(pos) == "-") {
      // a deletion mark: kept as it is
    } else if (TypePrefix(line, pos, type, typeLen)) {
      std::string list = line.substr(pos + typeLen);
      while (!list.empty() && TrimBlanks(list).back() == '\\' && i + 1 < lines.size()) {
        list = TrimBlanks(list);
        list.pop_back();
        e.raw += "\r\n" + lines[++i];
        list += TrimBlanks(lines[i]);
      }
      if (type == "hex(1)" || type == "hex(2)") {
        std::string compact, bytes;
        for (char c : list)
          if (c != ' ' && c != '\t') compact.push_back(c);
        if (ParseHexBytes(compact, bytes) || compact.empty()) e.isString = DecodeHexString(bytes, doc.regedit4, e.data);
      }
    } else {
      return std::nullopt;
    }
    current->entries.push_back(std::move(e));
  }
  return doc;
}

std::string FormatRegText(const RegDocument& doc) {
  std::string out = std::string(doc.regedit4 ? kHeader4 : kHeader5) + "\r\n";
  for (const auto& line : doc.preamble) out += line + "\r\n";
  for (const auto& key : doc.keys) {
    out += "\r\n[" + key.path + "]\r\n";
    for (const auto& e : key.entries) out += (e.raw.empty() ? ValueLine(e, doc.regedit4) : e.raw) + "\r\n";
  }
  out += "\r\n";
  return out;
}

}  // namespace vpm::platform
