// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/FString.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

constexpr size_t kMaxInt16 = 32767;
constexpr size_t kMaxInt32 = 2147483647;
constexpr int kOutOfMemory = 7;

// "<Procedure>: " number " - " description, the form every helper here reports with.
void ReportHelperError(const char* procedure, int number, const std::string& description) {
  MsgBox(std::string(procedure) + ": " + Str(number) + " - " + description);
}

}  // namespace

std::string GetElement(const std::string& text, const std::string& delimiter, int index) {
  try {
    // Counters and positions are 16-bit: a longer text (or delimiter) overflows.
    if (text.size() > kMaxInt16 || delimiter.size() > kMaxInt16 || index < -32768 || index > 32767)
      throw RuntimeError(kErrOverflow);
    const size_t L = delimiter.size();
    int count = 0;
    size_t start = 1, pieceStart = 1, p = 0;
    for (;;) {
      pieceStart = start;
      p = InStr(start, text, delimiter);
      if (count == index) break;
      if (p == 0) break;
      if (count == 32767) throw RuntimeError(kErrOverflow);
      ++count;
      start = p + L;
      if (start > kMaxInt16) throw RuntimeError(kErrOverflow);
    }
    if (p >= 1) return Mid(text, pieceStart, p - pieceStart);
    if (count == index) return Mid(text, pieceStart);
    return "";
  } catch (const RuntimeError& e) {
    ReportHelperError("GetElement", e.number(), e.description());
    return "";
  }
}

std::string GetNextElement(const std::string& text, const std::string& delimiter, int32_t& pos) {
  try {
    if (text.size() > kMaxInt32) throw RuntimeError(kErrOverflow);
    const auto n = static_cast<int32_t>(text.size());
    if (n == 0 || pos == n) return "";
    if (pos < 1) throw RuntimeError(kErrInvalidProcedureCall);
    // An empty delimiter would never move pos; the rest of the text is then the last piece.
    size_t p = delimiter.empty() ? 0 : InStr(static_cast<size_t>(pos), text, delimiter);
    std::string result;
    int64_t next = 0;
    if (p != 0) {
      result = Mid(text, static_cast<size_t>(pos), p - static_cast<size_t>(pos));
      next = static_cast<int64_t>(p + delimiter.size());
    } else {
      result = Mid(text, static_cast<size_t>(pos));
    }
    pos = (next != 0 && next <= n) ? static_cast<int32_t>(next) : n;
    return result;
  } catch (const RuntimeError& e) {
    ReportHelperError("GetNextElement", e.number(), e.description());
    return "";
  }
}

std::string Substitute(const std::string& text, const std::string& search, const std::string& replacement) {
  std::string s = text;
  try {
    if (search.empty()) return s;
    const size_t Ls = search.size(), Lr = replacement.size();
    // When the replacement holds the search text, searching from the start again would never end:
    // go on after the inserted text. Otherwise an occurrence can only begin where the replacement
    // may have joined a new one, so the search resumes just far enough back to find it.
    const bool replacementHoldsSearch = replacement.find(search) != std::string::npos;
    size_t p = InStr(1, s, search);
    while (p >= 1) {
      if (s.size() - Ls + Lr > kMaxInt32) throw RuntimeError(kOutOfMemory);
      s.replace(p - 1, Ls, replacement);
      size_t from = replacementHoldsSearch ? p + Lr : (p > Ls ? p - Ls + 1 : 1);
      p = InStr(from, s, search);
    }
    return s;
  } catch (const RuntimeError& e) {
    ReportHelperError("Substitute", e.number(), e.description());
  } catch (const std::bad_alloc&) {
    ReportHelperError("Substitute", kOutOfMemory, RuntimeErrorDescription(kOutOfMemory));
  } catch (const std::length_error&) {
    ReportHelperError("Substitute", kOutOfMemory, RuntimeErrorDescription(kOutOfMemory));
  }
  return s;
}

namespace {

// The path helpers below work on views of the path, without a string per piece. GetElement's
// 16-bit counters never overflow on a path of at most this many characters (every position and
// the end of every delimiter stay within them); a longer path takes the helpers as they were
// written on GetElement, which report it.
constexpr size_t kViewPathLimit = kMaxInt16 - 1;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// GetFileName on a view: "/" separates as "\" does; where two separators follow each other
// anywhere in the path, its first two characters go (as a "\\server" prefix does); the name is
// the last of the non-empty pieces that follow each other from the first piece (the second when
// the path starts with a separator), "" when that piece is empty.
std::string_view FileNameOf(std::string_view s) {
  for (size_t k = 0; k + 1 < s.size(); ++k) {
    if (IsSeparator(s[k]) && IsSeparator(s[k + 1])) {
      s.remove_prefix(2);
      break;
    }
  }
  size_t pos = !s.empty() && IsSeparator(s[0]) ? 1 : 0;
  std::string_view last;
  for (;;) {
    size_t end = pos;
    while (end < s.size() && !IsSeparator(s[end])) ++end;
    if (end == pos) return last;
    last = s.substr(pos, end - pos);
    if (end == s.size()) return last;
    pos = end + 1;
  }
}

// GetFileNameNoExt on a view: blanks around go, then everything up to the first ":", up to the
// last separator, and from the last dot on.
std::string_view FileNameNoExtOf(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  if (const size_t c = s.find(':'); c != std::string_view::npos) s.remove_prefix(c + 1);
  if (const size_t b = s.find_last_of("\\/"); b != std::string_view::npos) s.remove_prefix(b + 1);
  if (const size_t d = s.rfind('.'); d != std::string_view::npos) s = s.substr(0, d);
  return s;
}

// The first place of base followed by "." in name at or after from; npos when there is none.
size_t FindWithDot(std::string_view name, std::string_view base, size_t from) {
  for (size_t p = name.find(base, from); p != std::string_view::npos; p = name.find(base, p + 1))
    if (p + base.size() < name.size() && name[p + base.size()] == '.') return p;
  return std::string_view::npos;
}

std::string GetFileNameByElements(const std::string& path) {
  std::string s = path;
  std::replace(s.begin(), s.end(), '/', '\\');
  if (InStr(1, s, "\\\\") > 0) s = Mid(s, 3);
  int i = (!s.empty() && s[0] == '\\') ? 1 : 0;
  while (!GetElement(s, "\\", i).empty()) ++i;
  return GetElement(s, "\\", i - 1);
}

}  // namespace

std::string GetFileName(const std::string& path) {
  // "/" separates as "\" does, as Windows takes it: a name never carries a folder with it.
  if (path.size() > kViewPathLimit) return GetFileNameByElements(path);
  return std::string(FileNameOf(path));
}

std::string GetFileNameNoExt(const std::string& path) {
  return std::string(FileNameNoExtOf(path));
}

std::string GetFileExt(const std::string& path) {
  // The piece of the file name after its name without extension and a dot, up to where that
  // text comes again (GetElement(name, base + ".", 1)).
  if (path.size() > kViewPathLimit) {
    const std::string name = GetFileNameByElements(path);
    return GetElement(name, GetFileNameNoExt(name) + ".", 1);
  }
  const std::string_view name = FileNameOf(path);
  const std::string_view base = FileNameNoExtOf(name);
  const size_t p = FindWithDot(name, base, 0);
  if (p == std::string_view::npos) return {};
  const size_t start = p + base.size() + 1;
  const size_t next = FindWithDot(name, base, start);
  return std::string(name.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
}

std::string GetFilePath(const std::string& path) { return GetElement(path, GetFileName(path), 0); }

}  // namespace vpm
