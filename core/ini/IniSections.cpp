// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/IniSections.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

// Calls read(buffer, size) with a growing buffer until the list fits (a cut list returns
// size - 2), and returns its entries.
std::vector<std::string> ReadWholeList(const std::function<int64_t(std::string&, int32_t)>& read) {
  // The buffer starts at 65536 bytes and doubles. A result of size - 2 or more means the list may
  // have been cut, so it is read again with a larger buffer. For example, a 70000-character list
  // returns 65534 at 65536 and is retried at 131072. At 2^30 the cut list is taken as it is.
  for (int32_t size = 1 << 16;; size *= 2) {
    std::string buffer;
    int64_t n = read(buffer, size);
    // A zero or negative count gives an empty list.
    if (n < size - 2 || size >= (1 << 30)) return SplitNulList(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  }
}

// A RuntimeError from FileLen is taken to mean the file is missing, and -1 makes every caller
// return nothing.
int64_t LengthOrMissing(const std::string& path) {
  try {
    return platform::FileLen(path);
  } catch (const RuntimeError&) {
    return -1;
  }
}

}  // namespace

// For example, "a\0\0b" with count 4 gives "a", "" and "b". A final piece with no NUL before count
// is kept.
std::vector<std::string> SplitNulList(const std::string& buffer, size_t count) {
  std::vector<std::string> out;
  const size_t end = std::min(count, buffer.size());
  size_t start = 0;
  while (start < end) {
    size_t nul = buffer.find('\0', start);
    // A NUL at or past count ends the entry at count, so no entry runs beyond the counted part.
    if (nul == std::string::npos || nul > end) nul = end;
    out.push_back(buffer.substr(start, nul - start));
    start = nul + 1;
  }
  return out;
}

std::vector<std::string> ReadINISectionLines(const std::string& section, const std::string& file) {
  const std::string path = platform::ProfilePath(file);
  // Collected writes for this path are flushed first, so the read sees them.
  FlushPendingWritesFor(path);
  const int64_t length = LengthOrMissing(path);
  if (length < 0) return {};
  // The file length decides whether the store or the profile functions read the section.
  if (ReadsThroughStore(length))
    return ReadWholeList([&](std::string& buffer, int32_t size) { return GetINISectionEm(section, buffer, size, path); });
  return ReadWholeList([&](std::string& buffer, int32_t size) {
    // The profile function writes into the buffer's own memory, so the buffer is sized to the full
    // size before the call.
    buffer.assign(static_cast<size_t>(size), '\0');
    return static_cast<int64_t>(platform::GetPrivateProfileSectionA(section.c_str(), buffer.data(),
                                                                    static_cast<uint32_t>(size), path.c_str()));
  });
}

std::vector<std::string> ReadINISectionNames(const std::string& file) {
  const std::string path = platform::ProfilePath(file);
  FlushPendingWritesFor(path);
  const int64_t length = LengthOrMissing(path);
  if (length < 0) return {};
  if (ReadsThroughStore(length))
    return ReadWholeList([&](std::string& buffer, int32_t size) { return GetINISectionNamesEm(buffer, size, path); });
  return ReadWholeList([&](std::string& buffer, int32_t size) {
    buffer.assign(static_cast<size_t>(size), '\0');
    return static_cast<int64_t>(
        platform::GetPrivateProfileSectionNamesA(buffer.data(), static_cast<uint32_t>(size), path.c_str()));
  });
}

void ForEachINISectionName(const std::string& file, const std::function<void(std::string_view)>& fn) {
  const std::string path = platform::ProfilePath(file);
  FlushPendingWritesFor(path);
  const int64_t length = LengthOrMissing(path);
  if (length < 0) return;
  // A large scene has tens of thousands of sections: their names are not copied into a list.
  if (ReadsThroughStore(length)) return ForEachINISectionNameEm(path, fn);
  // Below the size rule, the names are read into a list and passed on one by one.
  for (const std::string& name : ReadINISectionNames(file)) fn(name);
}

}  // namespace vpm
