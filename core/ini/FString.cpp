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

std::string GetFileName(const std::string& path) {
  // "/" separates as "\" does, as Windows takes it: a name never carries a folder with it.
  std::string s = path;
  std::replace(s.begin(), s.end(), '/', '\\');
  if (InStr(1, s, "\\\\") > 0) s = Mid(s, 3);
  int i = (!s.empty() && s[0] == '\\') ? 1 : 0;
  while (!GetElement(s, "\\", i).empty()) ++i;
  return GetElement(s, "\\", i - 1);
}

std::string GetFileNameNoExt(const std::string& path) {
  std::string s = Trim(path);
  if (size_t c = InStr(1, s, ":")) s = Mid(s, c + 1);
  if (size_t b = s.find_last_of("\\/"); b != std::string::npos) s = s.substr(b + 1);
  if (size_t d = InStrRev(s, ".")) return Left(s, d - 1);
  return s;
}

std::string GetFileExt(const std::string& path) {
  std::string name = GetFileName(path);
  std::string base = GetFileNameNoExt(name);
  return GetElement(name, base + ".", 1);
}

std::string GetFilePath(const std::string& path) { return GetElement(path, GetFileName(path), 0); }

}  // namespace vpm
