// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/TempIniFile.h"

#include <algorithm>
#include <new>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "platform/IniWriteBehind.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"
#include "processing/SectionText.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

bool HasLineBreak(const std::string& s) {
  // Two scans for one byte each: find_first_of looks the set up again for every byte.
  return s.find('\n') != std::string::npos || s.find('\r') != std::string::npos;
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

// Past the switch, how many lines of the text at the switch may be rewritten in memory, and how
// many rewrites may change a line's length, before the IniStore takes the writes over.
constexpr size_t kLinesRewrittenInMemory = 256;

bool EndsWithLine(const std::string& text) {
  return text.size() >= 2 && text.compare(text.size() - 2, 2, platform::kIniLineEnd) == 0;
}

// The line of text that starts at `start` (up to its CR LF or the end).
std::string_view LineAt(std::string_view text, size_t start) {
  const size_t end = text.find(platform::kIniLineEnd, start);
  return text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
}

}  // namespace

TempIniFile::TempIniFile(std::string file) : file_(platform::ProfilePath(file)) {}

TempIniFile::~TempIniFile() {
  // Held past the switch, the writes would have been collected by the IniStore and written out
  // by the next flush: they are not dropped here either.
  if (state_ == State::Store) {
    try {
      WriteOutStore();
    } catch (...) {
    }
  }
}

void TempIniFile::NameTable::Clear() {
  // A small table is kept for the next section: a file of one-key sections clears it for each.
  if (slots_.size() <= 64)
    std::fill(slots_.begin(), slots_.end(), Slot{});
  else
    slots_ = {};
  count_ = 0;
}

template <typename NameAt>
size_t* TempIniFile::NameTable::Find(std::string_view name, size_t hash, NameAt&& nameAt) {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.at == 0) return nullptr;
    if (slot.hash == hash && EqualsNoCase(nameAt(slot.at - 1), name)) return &slot.at;
  }
}

void TempIniFile::NameTable::Add(size_t hash, size_t lineStart) {
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
    count_ = 0;
    for (const Slot& slot : old)
      if (slot.at != 0) Add(slot.hash, slot.at - 1);
  }
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].at != 0) i = (i + 1) & mask;
  slots_[i] = Slot{hash, lineStart + 1};
  ++count_;
}

void TempIniFile::NameTable::Moved(size_t start, size_t oldLength, size_t newLength) {
  for (Slot& slot : slots_)
    if (slot.at > start + 1) slot.at = slot.at - oldLength + newLength;
}

std::string_view TempIniFile::KeyAt(size_t lineStart) const {
  // A key line: its "=" comes before its line end.
  const size_t eq = text_.find('=', lineStart);
  return platform::TrimBlanks(std::string_view(text_).substr(lineStart, eq - lineStart));
}

std::string_view TempIniFile::HeaderNameAt(size_t lineStart) const {
  const std::string_view header = platform::TrimBlanks(LineAt(text_, lineStart));
  return header.substr(1, header.size() - 2);
}

void TempIniFile::ClearStore() {
  tail_ = 0;
  headers_.Clear();
  keys_.Clear();
  lastName_.clear();
  switchLast_.clear();
  lastUsable_ = lastNew_ = false;
  firstKeyAt_ = 0;
  replaced_.clear();
  moves_ = 0;
}

void TempIniFile::EnterStore() {
  // As WriteINIString finds it: the file as it stands, and nothing collected for it.
  if (dirty_) platform::WriteFileAtomic(file_, text_);
  dirty_ = false;
  ClearStore();
  if (!text_.empty() && !EndsWithLine(text_)) {
    // The IniStore ends the last line first: its edits are left to it.
    state_ = State::Disk;
    text_.clear();
  } else {
    state_ = State::Store;
    tail_ = text_.size();
    // The headers and the last section's keys by the IniStore's rules: lines end with CR LF; a
    // line starting with ";" is a comment; a header's first non-blank character is "[", and only
    // one ending in "]" takes changes, the first of its name; a key line is any other with "=".
    const std::string_view all(text_);
    size_t last = std::string::npos;  // the start of the line after the last header
    for (size_t pos = 0; pos < all.size();) {
      const std::string_view line = LineAt(all, pos);
      if ((line.empty() || line[0] != ';') && platform::IsIniHeaderLine(line)) {
        last = pos + line.size() + 2;
        lastUsable_ = false;
        lastName_.clear();
        if (platform::TrimBlanks(line).back() == ']') {
          const std::string_view name = HeaderNameAt(pos);
          const size_t hash = HashNoCase(name);
          if (!headers_.Find(name, hash, [&](size_t at) { return HeaderNameAt(at); })) {
            headers_.Add(hash, pos);
            lastName_ = std::string(name);
            lastUsable_ = true;
          }
        }
      }
      pos += line.size() + 2;
    }
    for (size_t pos = last; lastUsable_ && pos < all.size();) {
      const std::string_view line = LineAt(all, pos);
      if (!line.empty() && line[0] != ';' && line.find('=') != std::string_view::npos) {
        const std::string_view key = KeyAt(pos);
        const size_t hash = HashNoCase(key);
        if (!keys_.Find(key, hash, [&](size_t at) { return KeyAt(at); })) keys_.Add(hash, pos);
      }
      pos += line.size() + 2;
    }
    switchLast_ = lastName_;
  }
  if (!FlushPendingWritesFor(file_)) throw RuntimeError(kErrPathFileAccess);
}

std::optional<bool> TempIniFile::StoreWrite(const std::string& section, const std::string& key,
                                            const std::string& value) {
  // What WriteINIStringEm refuses, and the deletions it makes at once.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  if (key.find_first_not_of(" \t") == std::string::npos) {
    if (key.empty() && value.empty()) return std::nullopt;
    return false;
  }
  const std::string_view k = platform::TrimBlanks(key);
  if (k.find('=') != std::string_view::npos || k[0] == '[' || k[0] == ';') return false;
  if (value.empty()) return std::nullopt;

  const std::string_view name = platform::TrimBlanks(section);
  const auto keyAt = [&](size_t at) { return KeyAt(at); };
  const size_t keyHash = HashNoCase(k);
  // Where the IniStore collects a write, changes collected for another file are written out first.
  const auto begin = [&] {
    const platform::IniWriteBehindState& pending = platform::IniWriteBehind();
    if (pending.Dirty && pending.File != file_) FlushIniWrites();
  };
  if (lastUsable_ && EqualsNoCase(name, lastName_)) {
    if (size_t* at = keys_.Find(k, keyHash, keyAt)) {
      // A key of the last section written again: its first line takes the key and the value.
      const size_t start = *at - 1;
      // The header of a section added after the switch takes the name as its first key's last
      // write spells it.
      if (lastNew_ && start == firstKeyAt_ && name != lastName_) return std::nullopt;
      const size_t oldLength = LineAt(text_, start).size();
      const std::string line = key + "=" + value;
      const bool first = start < tail_ && std::none_of(replaced_.begin(), replaced_.end(),
                                                       [&](const auto& r) { return r.first == start; });
      // Each such line is looked at, and each change of length moves the lines after it: past a
      // few of them the IniStore's one pass over the text costs less.
      if ((first && replaced_.size() >= kLinesRewrittenInMemory) ||
          (line.size() != oldLength && moves_++ >= kLinesRewrittenInMemory))
        return std::nullopt;
      begin();
      if (first) replaced_.emplace_back(start, text_.substr(start, oldLength));
      text_.replace(start, oldLength, line);
      if (line.size() != oldLength) {
        keys_.Moved(start, oldLength, line.size());
        for (auto& r : replaced_)
          if (r.first > start) r.first = r.first - oldLength + line.size();
        if (start < tail_) tail_ = tail_ - oldLength + line.size();
        if (firstKeyAt_ > start) firstKeyAt_ = firstKeyAt_ - oldLength + line.size();
      }
      return true;
    }
    // A new key of the last section joins its end, the end of the text.
    begin();
  } else {
    const size_t nameHash = HashNoCase(name);
    // A key of an earlier section: the IniStore edits inside the text.
    if (headers_.Find(name, nameHash, [&](size_t at) { return HeaderNameAt(at); })) return std::nullopt;
    // A new section goes at the end of the text.
    begin();
    headers_.Add(nameHash, text_.size());
    text_ += '[';
    text_ += name;
    text_ += ']';
    text_ += platform::kIniLineEnd;
    lastName_ = std::string(name);
    lastUsable_ = true;
    lastNew_ = true;
    firstKeyAt_ = text_.size();
    keys_.Clear();
  }
  keys_.Add(keyHash, text_.size());
  text_ += key;
  text_ += '=';
  text_ += value;
  text_ += platform::kIniLineEnd;
  return true;
}

void TempIniFile::HandOver() {
  state_ = State::Disk;
  const std::string text = std::move(text_);
  text_.clear();
  const std::string switchLast = switchLast_;
  const size_t tail = tail_;
  std::vector<size_t> replaced;
  for (const auto& r : replaced_) replaced.push_back(r.first);
  ClearStore();
  // The file holds the text at the switch: the writes go to the IniStore as they were made (the
  // order of the keys of the text at the switch changes nothing: each keeps its line).
  const auto replay = [&](const std::string& section, std::string_view line) {
    const size_t eq = line.find('=');
    WriteINIString(section, std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)), file_);
  };
  for (size_t start : replaced) replay(switchLast, LineAt(text, start));
  std::string section = switchLast;
  for (size_t pos = tail; pos < text.size();) {
    const std::string_view line = LineAt(text, pos);
    if (line[0] == '[')
      section = std::string(line.substr(1, line.size() - 2));  // a header added after the switch
    else
      replay(section, line);
    pos += line.size() + 2;
  }
}

bool TempIniFile::WriteOutStore() {
  state_ = State::Disk;
  bool changed = text_.size() != tail_;
  for (const auto& [start, original] : replaced_)
    if (!changed) changed = LineAt(text_, start) != original;
  std::string text = std::move(text_);
  text_.clear();
  ClearStore();
  if (!changed) return true;  // the IniStore leaves a file its changes do not change
  try {
    platform::RewriteIniFileKeepingText(file_, std::move(text));
    return true;
  } catch (const RuntimeError& e) {
    MsgBox("Unexpected error in ApplyPendingWrites for file: " + file_ + "  \n" + e.description() + " (" +
           Str(e.number()) + ")");
  } catch (const std::bad_alloc&) {
    MsgBox("Unexpected error in ApplyPendingWrites for file: " + file_ + "  \n" + RuntimeErrorDescription(7) + " (" +
           Str(7) + ")");
  }
  return false;
}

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
  if (state_ == State::Store) WriteOutStore();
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
  if (state_ == State::Store) WriteOutStore();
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
      EnterStore();
    } catch (const RuntimeError& e) {
      MsgBox("Unexpected error in WriteINIString for file: " + file_ + "  \n" + e.description() + " (" +
             Str(e.number()) + ")");
      return false;
    }
  }
  if (state_ == State::Store) {
    if (const std::optional<bool> done = StoreWrite(section, key, value)) return *done;
    HandOver();
  }
  return WriteINIString(section, key, value, file_);
}

bool TempIniFile::AppendSectionTo(const std::string& section, std::string& destination) {
  if (state_ == State::Store) WriteOutStore();  // as the read through the IniStore would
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
  if (state_ == State::Store && !WriteOutStore()) throw RuntimeError(kErrPathFileAccess);
  if (state_ == State::Disk && !FlushPendingWritesFor(file_)) throw RuntimeError(kErrPathFileAccess);
}

void TempIniFile::SaveQuietly() noexcept {
  try {
    Save();
  } catch (...) {
  }
}

}  // namespace vpm
