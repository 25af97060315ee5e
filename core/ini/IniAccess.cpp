// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/IniAccess.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ini/IniStore.h"
#include "platform/FileStamp.h"
#include "platform/FileSystem.h"
#include "platform/IniWriteBehind.h"
#include "platform/Profile.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

void ReportError(const char* procedure, const std::string& file, const RuntimeError& e) {
  MsgBox(std::string("Unexpected error in ") + procedure + " for file: " + file + "  \n" + e.description() + " (" +
         Str(e.number()) + ")");
}

// The text collected for a file whose profile writes are being collected (ini/IniWriteScope.h)
// when the profile functions read it; nullptr when nothing is collected. Collected text that the
// IniStore would read is written out first, so the IniStore reads it from the file.
std::shared_ptr<const std::string> CollectedText(const std::string& path) {
  auto text = platform::CollectedProfileText(path);
  if (text && ReadsThroughStore(static_cast<int64_t>(text->size()))) {
    platform::WriteOutProfileWrites(path);
    return nullptr;
  }
  return text;
}

// The length a file has now for the write switch: the collected text's when its writes are being
// collected. Throws as FileLen when the file is missing.
int64_t WriteLength(const std::string& path) {
  if (const auto text = platform::CollectedProfileText(path)) return static_cast<int64_t>(text->size());
  return platform::FileLen(path);
}

}  // namespace

IniEngine CurrentIniEngine() {
  return CurrentServices().iniEngine;
}

bool ReadsThroughStore(int64_t length) {
  const IniEngine engine = CurrentIniEngine();
  return engine == IniEngine::Store || (engine == IniEngine::Auto && length >= kIniStoreReadSize);
}

bool WritesThroughStore(int64_t length) {
  const IniEngine engine = CurrentIniEngine();
  return engine == IniEngine::Store || (engine == IniEngine::Auto && length >= kIniStoreWriteSize);
}

namespace {

// A key's value read into a buffer of `size` characters (the terminator included on the profile
// path), so cut to size - 1 characters (profile functions) or size (IniStore).
std::string ReadValue(const std::string& section, const std::string& key, const std::string& file, uint32_t size) {
  try {
    const std::string path = platform::ProfilePath(file);
    FlushPendingWritesFor(path);
    if (CollectedText(path)) {
      std::vector<char> buffer(size + 1);
      uint32_t n = platform::GetPrivateProfileStringA(section.c_str(), key.c_str(), "NotFound", buffer.data(), size,
                                                      path.c_str());
      const std::string value(buffer.data(), n);
      return value == "NotFound" ? std::string() : value;
    }
    // One check gives the length for the switch and the version that tells the IniStore
    // whether its cached copy is still the file on disk.
    const auto stamp = platform::StampFile(path);
    if (!stamp) {
      platform::FileLen(path);  // the runtime's error for a missing file
      throw RuntimeError(kErrPathFileAccess);
    }
    std::string value;
    if (!ReadsThroughStore(stamp->size)) {
      std::vector<char> buffer(size + 1);
      uint32_t n = platform::GetPrivateProfileStringAt(section.c_str(), key.c_str(), "NotFound", buffer.data(), size,
                                                       path, stamp->version);
      value.assign(buffer.data(), n);
    } else {
      std::string buffer;
      int32_t n = GetINIStringEmAt(section, key, "NotFound", buffer, static_cast<int32_t>(size), path, stamp->version);
      if (const size_t keep = n > 0 ? static_cast<size_t>(n) : 0; keep < buffer.size()) buffer.resize(keep);
      value = std::move(buffer);
    }
    return value == "NotFound" ? std::string() : value;
  } catch (const RuntimeError& e) {
    ReportError("GetINIString", file, e);
  }
  return "";
}

}  // namespace

std::string GetINIString(const std::string& section, const std::string& key, const std::string& file) {
  return ReadValue(section, key, file, 255);
}

NumberedINIStrings::NumberedINIStrings(std::string prefix, std::string key, int64_t last, std::string file)
    : prefix_(std::move(prefix)), key_(std::move(key)), file_(std::move(file)), last_(last) {
  if (last_ < 1) return;
  try {
    // As ReadValue takes the IniStore's path; every other case is read one by one.
    const std::string path = platform::ProfilePath(file_);
    FlushPendingWritesFor(path);
    if (platform::CollectedProfileText(path)) return;
    const auto stamp = platform::StampFile(path);
    if (!stamp || !ReadsThroughStore(stamp->size)) return;
    auto values = GetNumberedINIStringsEmAt(prefix_, key_, last_, 255, path, stamp->version);
    if (!values) return;
    found_ = std::move(values->found);
    ordered_ = true;
    for (size_t i = 0; i < found_.size() && ordered_; ++i) ordered_ = found_[i].first == static_cast<int64_t>(i + 1);
    for (auto& [n, value] : found_) {
      if (value == "NotFound") value.clear();
      if (!ordered_) sparse_[n] = std::move(value);
    }
    if (!ordered_) found_.clear();
    read_ = true;
  } catch (const RuntimeError&) {
    // Read one by one, which reports it.
  }
}

std::string NumberedINIStrings::operator()(int64_t n) const {
  if (!read_ || n < 1 || n > last_) return GetINIString(prefix_ + CStr(n), key_, file_);
  if (ordered_) return n <= static_cast<int64_t>(found_.size()) ? found_[static_cast<size_t>(n - 1)].second : "";
  const auto it = sparse_.find(n);
  return it == sparse_.end() ? std::string() : it->second;
}

std::string GetINIStringWhole(const std::string& section, const std::string& key, const std::string& file) {
  // A value that fills the buffer may have been cut: read it again with a larger one.
  for (uint32_t size = 1024;; size *= 4) {
    std::string value = ReadValue(section, key, file, size);
    if (value.size() + 1 < size || size >= (1u << 28)) return value;
  }
}

bool WriteINIString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file) {
  try {
    const std::string path = platform::ProfilePath(file);
    // While changes for this file are being collected it is a large file: collect this one too
    // (they all reach the disk in the same rewrite).
    const platform::IniWriteBehindState& pending = platform::IniWriteBehind();
    if (CurrentIniEngine() != IniEngine::Profile && pending.Dirty && pending.File == path)
      return WriteINIStringEm(section, key, value, path);
    bool store;
    if (platform::CollectedProfileText(path)) {
      // Collected writes: the length the file would have now decides, and a file that reaches
      // the switch is written out for the IniStore to go on from.
      store = WritesThroughStore(WriteLength(path));
      if (store) platform::WriteOutProfileWrites(path);
    } else if (!platform::FileExists(path)) {
      platform::WriteFileAtomic(path, "");
      store = CurrentIniEngine() == IniEngine::Store;
    } else {
      store = WritesThroughStore(platform::FileLen(path));
    }
    if (store) return WriteINIStringEm(section, key, value, path);
    FlushPendingWritesFor(path);  // an earlier change waiting for this file goes first
    return platform::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) != 0;
  } catch (const RuntimeError& e) {
    ReportError("WriteINIString", file, e);
  }
  return false;
}

void WithIniFileText(const std::string& file, const std::function<void(std::string_view)>& fn) {
  const std::string path = platform::ProfilePath(file);
  FlushPendingWritesFor(path);
  if (const auto text = CollectedText(path)) return fn(*text);
  if (const auto stamp = platform::StampFile(path)) {
    if (ReadsThroughStore(stamp->size)) {
      const std::string& text = CachedFileText(path);
      if (static_cast<int64_t>(text.size()) == stamp->size) return fn(text);
    } else if (const auto text = platform::ProfileFileText(path)) {
      if (static_cast<int64_t>(text->size()) == stamp->size) return fn(*text);
    }
  }
  fn(platform::ReadFile(path));  // not cached as it is now: the file itself (or its error)
}

namespace {

bool Delete(const std::string& section, const std::string* key, const std::string& file) {
  const std::string path = platform::ProfilePath(file);
  if (!platform::CollectedProfileText(path) && !platform::FileExists(path)) return true;
  if (WritesThroughStore(WriteLength(path))) {
    platform::WriteOutProfileWrites(path);
    return key ? DeleteINIKeyEm(section, *key, path) : DeleteINISectionEm(section, path);
  }
  FlushPendingWritesFor(path);
  return platform::WritePrivateProfileStringA(section.c_str(), key ? key->c_str() : nullptr, nullptr, path.c_str()) !=
         0;
}

}  // namespace

bool DeleteINIKey(const std::string& section, const std::string& key, const std::string& file) {
  try {
    return Delete(section, &key, file);
  } catch (const RuntimeError&) {
    return false;
  }
}

bool DeleteINISection(const std::string& section, const std::string& file) {
  try {
    return Delete(section, nullptr, file);
  } catch (const RuntimeError&) {
    return false;
  }
}

}  // namespace vpm
