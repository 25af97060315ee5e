#include "processing/TempIniFile.h"


#include "app/Messages.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"
#include "processing/SectionText.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// The keys the profile functions write: a key that reads back as itself.
bool IsWritableKey(const std::string& key) {
  const std::string_view k = platform::ProfileTrim(key);
  if (k.empty() || k.find('=') != std::string_view::npos) return false;
  return !(k[0] == '[' && k.find(']') != std::string_view::npos);
}

}  // namespace

TempIniFile::TempIniFile(std::string file) : file_(platform::ProfilePath(file)) {}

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
}

void TempIniFile::Replace(std::string bytes) {
  // Changes the IniStore still holds for the file belong to its old content.
  if (state_ == State::Disk) FlushPendingWritesFor(file_);
  text_ = std::move(bytes);
  state_ = State::Memory;
  dirty_ = true;
}

bool TempIniFile::Write(const std::string& section, const std::string& key, const std::string& value) {
  bool store = false;
  if (state_ == State::Missing) {
    state_ = State::Memory;
    text_.clear();
    dirty_ = true;
    store = CurrentIniEngine() == IniEngine::Store;
  } else if (state_ == State::Memory) {
    store = WritesThroughStore(static_cast<int64_t>(text_.size()));
  }
  if (state_ == State::Memory && !store) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || !IsWritableKey(key)) return false;
    const platform::ProfileText text(text_);
    if (auto changed = text.SetString(section, key, value)) {
      text_ = std::move(*changed);
      dirty_ = true;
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
