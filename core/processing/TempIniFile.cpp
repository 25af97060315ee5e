// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/TempIniFile.h"

#include <algorithm>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"
#include "processing/SectionText.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

bool HasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

std::string_view LTrimProfile(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && platform::IsProfileBlank(s[i])) ++i;
  return s.substr(i);
}

// The keys the profile functions write: a key that reads back as itself.
bool IsWritableKey(const std::string& key) {
  const std::string_view k = platform::ProfileTrim(key);
  if (k.empty() || k.find('=') != std::string_view::npos) return false;
  return !(k[0] == '[' && k.find(']') != std::string_view::npos);
}

}  // namespace

TempIniFile::TempIniFile(std::string file) : file_(platform::ProfilePath(file)) {}

void TempIniFile::Index(const std::vector<std::string>& sectionNames) {
  sections_.clear();
  for (const std::string& name : sectionNames) sections_.insert(UCase(name));
  lastSection_.clear();
  lastKeys_.clear();
  indexed_ = true;
}

bool TempIniFile::Append(const std::string& section, const std::string& key, const std::string& value) {
  // Only a text that ends with a whole line; names and values without NUL; a key that cannot read
  // as a header or a comment; a named section.
  if (!text_.empty() && text_.compare(text_.size() - std::min<size_t>(2, text_.size()), 2, "\r\n") != 0) return false;
  const std::string name(platform::ProfileTrim(section));
  const std::string_view k = LTrimProfile(key);
  if (name.empty() || k.empty() || k[0] == '[' || k[0] == ';') return false;
  for (const std::string* part : {&section, &key, &value})
    if (part->find('\0') != std::string::npos) return false;
  const std::string upper = UCase(name), upperKey = UCase(platform::ProfileTrim(key));
  const std::string line = std::string(k) + "=" + std::string(LTrimProfile(value)) + "\r\n";
  if (!sections_.count(upper)) {
    // A new section goes at the end of the text.
    text_ += "[" + name + "]\r\n" + line;
    sections_.insert(upper);
    lastSection_ = upper;
    lastKeys_ = {upperKey};
  } else if (upper == lastSection_ && !lastKeys_.count(upperKey)) {
    // A new key of the section appended last (its only section of that name, or it would not
    // have been new) goes after its last line, the last line of the text.
    text_ += line;
    lastKeys_.insert(upperKey);
  } else {
    return false;
  }
  dirty_ = true;
  return true;
}

void TempIniFile::Load() {
  FlushPendingWritesFor(file_);
  if (!platform::FileExists(file_)) {
    state_ = State::Missing;
    text_.clear();
  } else {
    text_ = platform::ReadFile(file_);
    state_ = State::Memory;
  }
  dirty_ = false;
  indexed_ = false;
}

void TempIniFile::Replace(std::string bytes) {
  // Changes the IniStore still holds for the file belong to its old content.
  if (state_ == State::Disk) FlushPendingWritesFor(file_);
  text_ = std::move(bytes);
  state_ = State::Memory;
  dirty_ = true;
  indexed_ = false;
}

bool TempIniFile::Write(const std::string& section, const std::string& key, const std::string& value) {
  bool store = false;
  if (state_ == State::Missing) {
    state_ = State::Memory;
    text_.clear();
    dirty_ = true;
    indexed_ = false;
    store = CurrentIniEngine() == IniEngine::Store;
  } else if (state_ == State::Memory) {
    store = WritesThroughStore(static_cast<int64_t>(text_.size()));
  }
  if (state_ == State::Memory && !store) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || !IsWritableKey(key)) return false;
    if (indexed_ && Append(section, key, value)) return true;
    const platform::ProfileText text(text_);
    if (!indexed_) {
      Index(text.SectionNames());
      if (Append(section, key, value)) return true;
    }
    if (auto changed = text.SetString(section, key, value)) {
      text_ = std::move(*changed);
      dirty_ = true;
      indexed_ = false;
    }
    return true;
  }
  if (state_ == State::Memory) {
    try {
      Save();
    } catch (const RuntimeError& e) {
      MsgBox("Unexpected error in WriteINIString for file: " + file_ + "  \n" + e.description() + " (" +
             Str(e.number()) + ")");
      return false;
    }
  }
  return WriteINIString(section, key, value, file_);
}

bool TempIniFile::AppendSectionTo(const std::string& section, std::string& destination) {
  if (state_ == State::Memory && !ReadsThroughStore(static_cast<int64_t>(text_.size()))) {
    std::optional<std::string> copied = SectionCopyTextOf(section, text_);
    if (copied) destination += *copied;
    return copied.has_value();
  }
  if (state_ == State::Memory) {
    try {
      Save();
    } catch (const RuntimeError& e) {
      MsgBox("Unexpected error in AppendINISectionToFile " + Str(e.number()) + " - " + e.description());
      return false;
    }
  }
  return AppendSectionCopy(section, file_, destination);
}

void TempIniFile::Save() {
  if (state_ == State::Memory) {
    if (dirty_) platform::WriteFileAtomic(file_, text_);
    state_ = State::Disk;
    text_.clear();
    dirty_ = false;
  }
  if (state_ == State::Disk && !FlushPendingWritesFor(file_)) throw RuntimeError(kErrPathFileAccess);
}

void TempIniFile::SaveQuietly() noexcept {
  try {
    Save();
  } catch (...) {
  }
}

}  // namespace vpm
