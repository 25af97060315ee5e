// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileText.h"

#include <algorithm>
#include <cstring>

#include "runtime/Conversions.h"

namespace vpm::platform {

namespace {

std::string_view ProfileLTrim(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsProfileBlank(s[b])) ++b;
  return s.substr(b);
}

constexpr std::string_view kCrLf = "\r\n";

// A hash equal for names that are equal without regard to case: ASCII letters folded, bytes
// above 127 left out (the code page's case pairs all lie above 127).
size_t NameHash(std::string_view name) {
  uint64_t h = 1469598103934665603ull ^ name.size();
  for (unsigned char c : name) {
    if (c >= 0x80) continue;
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    h = (h ^ c) * 1099511628211ull;
  }
  return static_cast<size_t>(h ^ (h >> 29));
}

size_t KeyHash(size_t section, std::string_view key) {
  return NameHash(key) ^ (section * 0x9E3779B97F4A7C15ull);
}

}  // namespace

ProfileText::ProfileText(std::string bytes) : bytes_(std::move(bytes)) {
  Parse();
}

namespace {

// The length of the common start of two texts, looked for up to `limit` bytes.
size_t CommonPrefixUpTo(std::string_view a, std::string_view b, size_t limit) {
  const size_t n = std::min({a.size(), b.size(), limit});
  size_t i = 0;
  for (size_t block : {size_t{4096}, size_t{64}})
    while (i + block <= n && std::memcmp(a.data() + i, b.data() + i, block) == 0) i += block;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

std::string_view Rebased(std::string_view v, const char* from, const char* to) {
  return v.data() ? std::string_view(to + (v.data() - from), v.size()) : v;
}

}  // namespace

ProfileText::ProfileText(const ProfileText& before, std::string bytes, size_t from) : bytes_(std::move(bytes)) {
  ContinueFrom(before, nullptr, from, nullptr);
}

ProfileText::ProfileText(ProfileText&& before, std::string bytes, size_t from) : bytes_(std::move(bytes)) {
  ContinueFrom(before, &before, from, nullptr);
}

ProfileText::ProfileText(ProfileText&& before, const Splice& splice) {
  ContinueFrom(before, &before, splice.at, &splice);
}

void ProfileText::ContinueFrom(const ProfileText& before, ProfileText* owned, size_t from, const Splice* splice) {
  const size_t changed = splice                      ? splice->at
                         : from != std::string::npos ? from
                                                     : CommonPrefixUpTo(before.bytes_, bytes_, from);
  // Lines that end before the first changed byte read the same (a line's end and its kind
  // depend only on its own bytes and the byte after a CR, which lies before `changed` too).
  const auto keep = static_cast<size_t>(std::partition_point(before.lines_.begin(), before.lines_.end(),
                                                             [&](const Line& l) { return l.next < changed; }) -
                                        before.lines_.begin());
  if (changed < 3 || keep == 0) {
    if (splice) bytes_ = before.Spliced(*splice);
    Parse();
    return;
  }
  bodyStart_ = before.bodyStart_;
  const char* oldData = before.bytes_.data();
  const size_t beforeLines = before.lines_.size(), beforeSections = before.sections_.size();
  // Before's lines from `keep` on, to tell whether its index still fits.
  std::vector<std::pair<Kind, std::string>> reparsed;
  for (size_t i = keep; i < beforeLines; ++i)
    reparsed.emplace_back(before.lines_[i].kind, std::string(before.lines_[i].name));
  size_t sectionsKept = 0;
  while (sectionsKept < beforeSections &&
         !(before.sections_[sectionsKept].named && before.sections_[sectionsKept].header >= keep))
    ++sectionsKept;
  const size_t tailStart = before.lines_[keep - 1].next;
  if (splice) {
    // The text goes on in before's buffer: the kept lines still point into it unless it grows.
    bytes_ = std::move(owned->bytes_);
    bytes_.replace(splice->at, splice->erase, splice->insert);
  } else if (owned) {
    std::string incoming = std::move(bytes_);
    bytes_ = std::move(owned->bytes_);
    bytes_.replace(changed, std::string::npos, incoming, changed, std::string::npos);
  }
  // Room for the lines parsed again, so that adding them does not move the kept ones.
  const auto tail =
      static_cast<size_t>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(tailStart), bytes_.end(), '\n') +
                          std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(tailStart), bytes_.end(), '\r')) +
      1;
  if (owned) {
    lines_ = std::move(owned->lines_);
    sections_ = std::move(owned->sections_);
    lines_.resize(keep);
    sections_.resize(sectionsKept);
    keyIndex_ = std::move(owned->keyIndex_);
    index_ = std::move(owned->index_);
    lineSection_ = std::move(owned->lineSection_);
  } else {
    lines_.reserve(keep + tail);
    sections_.reserve(beforeSections + tail);
    lines_.assign(before.lines_.begin(), before.lines_.begin() + static_cast<std::ptrdiff_t>(keep));
    sections_.assign(before.sections_.begin(), before.sections_.begin() + static_cast<std::ptrdiff_t>(sectionsKept));
    keyIndex_ = before.keyIndex_;
    index_ = before.index_;
    lineSection_ = before.lineSection_;
  }
  if (lines_.capacity() < keep + tail) lines_.reserve(std::max(keep + tail, lines_.capacity() * 2));
  if (const char* newData = bytes_.data(); newData != oldData) {
    for (Line& l : lines_) {
      l.name = Rebased(l.name, oldData, newData);
      l.value = Rebased(l.value, oldData, newData);
    }
    for (Section& sec : sections_) sec.name = Rebased(sec.name, oldData, newData);
  }
  ParseFrom(lines_.back().next);
  // The index goes on from before's when the lines parsed again are before's own followed by
  // new ones; otherwise it is built again.
  bool same = lines_.size() >= beforeLines && sections_.size() >= beforeSections;
  for (size_t i = keep; same && i < beforeLines; ++i)
    same = lines_[i].kind == reparsed[i - keep].first && lines_[i].name == reparsed[i - keep].second;
  if (same) {
    lineSection_.resize(lines_.size(), 0);
    keyLines_ = before.keyLines_;
    if (IndexAdded(beforeLines, beforeSections)) return;
  }
  BuildIndex();
}

void ProfileText::Parse() {
  const std::string& b = bytes_;
  size_t pos = b.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  bodyStart_ = pos;
  sections_.push_back(Section{});
  lines_.reserve(static_cast<size_t>(std::count(b.begin(), b.end(), '\n')) + 1);
  ParseFrom(pos);
  BuildIndex();
}

void ProfileText::ParseFrom(size_t pos) {
  const std::string& b = bytes_;
  while (pos < b.size()) {
    Line line;
    line.start = pos;
    size_t e = b.find_first_of("\r\n", pos);
    if (e == std::string::npos) {
      line.end = line.next = b.size();
    } else {
      line.end = e;
      line.next = (b[e] == '\r' && e + 1 < b.size() && b[e + 1] == '\n') ? e + 2 : e + 1;
    }
    std::string_view content(b.data() + line.start, line.end - line.start);
    if (size_t nul = content.find('\0'); nul != std::string_view::npos) content = content.substr(0, nul);
    std::string_view t = ProfileTrim(content);
    size_t close = t.empty() || t[0] != '[' ? std::string_view::npos : t.rfind(']');
    if (t.empty()) {
      line.kind = Kind::Blank;
    } else if (close != std::string_view::npos) {
      line.kind = Kind::Header;
      line.name = ProfileTrim(t.substr(1, close - 1));
    } else if (size_t eq = t.find('='); eq != std::string_view::npos) {
      line.kind = Kind::Key;
      line.name = ProfileTrim(t.substr(0, eq));
      line.value = ProfileTrim(t.substr(eq + 1));
    } else {
      line.kind = Kind::Other;
      line.name = t;
    }
    const size_t index = lines_.size();
    if (line.kind == Kind::Header) {
      sections_.back().end = index;
      Section s;
      s.name = line.name;
      s.header = index;
      s.first = index + 1;
      s.named = true;
      sections_.push_back(s);
    }
    lines_.push_back(line);
    pos = lines_.back().next;
  }
  sections_.back().end = lines_.size();
}

// Adds the key lines from firstLine on and the sections from firstSection on to the index taken
// over from the text before, as BuildIndex would have them; false when the tables would be more
// than half full (BuildIndex then sizes them again).
bool ProfileText::IndexAdded(size_t firstLine, size_t firstSection) {
  size_t keys = keyLines_;
  for (size_t i = firstLine; i < lines_.size(); ++i) keys += lines_[i].kind == Kind::Key;
  if (keyIndex_.empty() || keys * 2 > keyIndex_.size() || sections_.size() * 2 > index_.size()) return false;
  keyLines_ = keys;
  const size_t keyMask = keyIndex_.size() - 1;
  for (size_t si = 0; si < sections_.size(); ++si) {
    const Section& sec = sections_[si];
    for (size_t i = std::max(sec.first, firstLine); i < sec.end; ++i) {
      const Line& l = lines_[i];
      if (l.kind != Kind::Key || l.name.empty()) continue;
      lineSection_[i] = static_cast<uint32_t>(si);
      for (size_t slot = KeyHash(si, l.name) & keyMask;; slot = (slot + 1) & keyMask) {
        const uint32_t at = keyIndex_[slot];
        if (at == 0) {
          keyIndex_[slot] = static_cast<uint32_t>(i + 1);
          break;
        }
        if (lineSection_[at - 1] == si && EqualsNoCase(lines_[at - 1].name, l.name)) break;
      }
    }
  }
  const size_t mask = index_.size() - 1;
  for (size_t i = firstSection; i < sections_.size(); ++i)
    for (size_t slot = NameHash(sections_[i].name) & mask;; slot = (slot + 1) & mask) {
      if (index_[slot] == 0) {
        index_[slot] = static_cast<uint32_t>(i + 1);
        break;
      }
      if (EqualsNoCase(sections_[index_[slot] - 1].name, sections_[i].name)) break;
    }
  return true;
}

void ProfileText::BuildIndex() {
  // Keys: every key line under its section; the first of equal names in a section counts.
  size_t keys = 0;
  for (const Line& l : lines_) keys += l.kind == Kind::Key;
  keyLines_ = keys;
  size_t keyCapacity = 16;
  while (keyCapacity < keys * 2) keyCapacity *= 2;
  keyIndex_.assign(keyCapacity, 0);
  lineSection_.assign(lines_.size(), 0);
  for (size_t si = 0; si < sections_.size(); ++si)
    for (size_t i = sections_[si].first; i < sections_[si].end; ++i) {
      const Line& l = lines_[i];
      if (l.kind != Kind::Key || l.name.empty()) continue;
      lineSection_[i] = static_cast<uint32_t>(si);
      for (size_t slot = KeyHash(si, l.name) & (keyCapacity - 1);; slot = (slot + 1) & (keyCapacity - 1)) {
        const uint32_t at = keyIndex_[slot];
        if (at == 0) {
          keyIndex_[slot] = static_cast<uint32_t>(i + 1);
          break;
        }
        if (lineSection_[at - 1] == si && EqualsNoCase(lines_[at - 1].name, l.name)) break;
      }
    }
  size_t capacity = 16;
  while (capacity < sections_.size() * 2) capacity *= 2;
  index_.assign(capacity, 0);
  for (size_t i = 0; i < sections_.size(); ++i) {
    for (size_t slot = NameHash(sections_[i].name) & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
      if (index_[slot] == 0) {
        index_[slot] = static_cast<uint32_t>(i + 1);
        break;
      }
      if (EqualsNoCase(sections_[index_[slot] - 1].name, sections_[i].name)) break;  // the first one counts
    }
  }
}

bool ProfileText::IsComment(const Line& line) {
  return (line.kind == Kind::Key || line.kind == Kind::Other) && !line.name.empty() && line.name[0] == ';';
}

const ProfileText::Section* ProfileText::Find(std::string_view section) const {
  const std::string_view name = ProfileTrim(section);
  const size_t mask = index_.size() - 1;
  for (size_t slot = NameHash(name) & mask; index_[slot] != 0; slot = (slot + 1) & mask)
    if (EqualsNoCase(sections_[index_[slot] - 1].name, name)) return &sections_[index_[slot] - 1];
  return nullptr;
}

const ProfileText::Line* ProfileText::FindKey(const Section& s, std::string_view key) const {
  std::string_view k = ProfileTrim(key);
  if (k.empty()) return nullptr;
  const size_t si = static_cast<size_t>(&s - sections_.data());
  const size_t mask = keyIndex_.size() - 1;
  for (size_t slot = KeyHash(si, k) & mask; keyIndex_[slot] != 0; slot = (slot + 1) & mask) {
    const size_t i = keyIndex_[slot] - 1;
    if (lineSection_[i] == si && EqualsNoCase(lines_[i].name, k)) return &lines_[i];
  }
  return nullptr;
}

std::vector<std::string> ProfileText::SectionNames() const {
  std::vector<std::string> out;
  for (const Section& s : sections_)
    if (s.named && !s.name.empty()) out.emplace_back(s.name);
  return out;
}

bool ProfileText::HasSection(std::string_view section) const {
  return Find(section) != nullptr;
}

std::optional<std::string_view> ProfileText::Value(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  const Line* line = FindKey(*s, key);
  if (!line) return std::nullopt;
  std::string_view v = line->value;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

std::vector<std::string> ProfileText::KeyNames(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = Find(section))
    for (size_t i = s->first; i < s->end; ++i)
      if (lines_[i].kind == Kind::Key && !lines_[i].name.empty() && !IsComment(lines_[i]))
        out.emplace_back(lines_[i].name);
  return out;
}

std::vector<std::string> ProfileText::LinesOf(const Section& s) const {
  std::vector<std::string> out;
  for (size_t i = s.first; i < s.end; ++i) {
    const Line& l = lines_[i];
    if (l.kind == Kind::Blank || IsComment(l)) continue;
    out.push_back(l.kind == Kind::Key ? std::string(l.name) + "=" + std::string(l.value) : std::string(l.name));
  }
  return out;
}

std::vector<std::string> ProfileText::SectionLines(std::string_view section) const {
  const Section* s = Find(section);
  return s ? LinesOf(*s) : std::vector<std::string>{};
}

std::vector<std::vector<std::string>> ProfileText::EachSectionLines(std::string_view section) const {
  std::vector<std::vector<std::string>> out;
  const Section* first = Find(section);
  if (!first) return out;
  const std::string_view name = ProfileTrim(section);
  for (size_t i = static_cast<size_t>(first - sections_.data()); i < sections_.size(); ++i)
    if (i == static_cast<size_t>(first - sections_.data()) ||
        (sections_[i].named && EqualsNoCase(sections_[i].name, name)))
      out.push_back(LinesOf(sections_[i]));
  return out;
}

std::optional<ProfileText::Splice> ProfileText::SetStringSplice(std::string_view section, std::string_view key,
                                                                std::string_view value) const {
  const std::string_view written = ProfileLTrim(value);
  const std::string newLine = std::string(ProfileLTrim(key)) + "=" + std::string(written);
  const Section* s = Find(section);
  if (s) {
    if (const Line* line = FindKey(*s, key)) {
      if (line->value == written) return std::nullopt;
      std::string replacement = std::string(line->name) + "=" + std::string(written);
      if (bytes_.compare(line->start, line->end - line->start, replacement) == 0) return std::nullopt;
      return Splice{line->start, line->end - line->start, std::move(replacement)};
    }
    // A new key goes after the section's last non-blank line (its header when it has none).
    size_t after = std::string::npos;
    for (size_t i = s->end; i > s->first; --i)
      if (lines_[i - 1].kind != Kind::Blank) {
        after = i - 1;
        break;
      }
    if (after == std::string::npos && s->named) after = s->header;
    if (after == std::string::npos) return Splice{bodyStart_, 0, newLine + std::string(kCrLf)};
    if (const Line& l = lines_[after]; l.next > l.end) return Splice{l.next, 0, newLine + std::string(kCrLf)};
    const Line& l = lines_[after];
    return Splice{l.end, 0, std::string(kCrLf) + newLine + std::string(kCrLf)};
  }
  std::string added;
  if (bytes_.size() > bodyStart_ && bytes_.back() != '\r' && bytes_.back() != '\n') added = kCrLf;
  added += "[" + std::string(ProfileTrim(section)) + "]" + std::string(kCrLf) + newLine + std::string(kCrLf);
  return Splice{bytes_.size(), 0, std::move(added)};
}

std::optional<ProfileText::Splice> ProfileText::DeleteKeySplice(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  const Line* line = FindKey(*s, key);
  if (!line) return std::nullopt;
  return Splice{line->start, line->next - line->start, ""};
}

std::optional<ProfileText::Splice> ProfileText::DeleteSectionSplice(std::string_view section) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  size_t from = s->named ? lines_[s->header].start : bodyStart_;
  size_t to = s->end < lines_.size() ? lines_[s->end].start : bytes_.size();
  if (to <= from) return std::nullopt;
  return Splice{from, to - from, ""};
}

std::string ProfileText::Spliced(const Splice& splice) const {
  std::string out = bytes_;
  out.replace(splice.at, splice.erase, splice.insert);
  return out;
}

namespace {

std::optional<std::string> SplicedText(const ProfileText& text, const std::optional<ProfileText::Splice>& splice,
                                       size_t* at) {
  if (!splice) return std::nullopt;
  if (at) *at = splice->at;
  return text.Spliced(*splice);
}

}  // namespace

std::optional<std::string> ProfileText::SetString(std::string_view section, std::string_view key,
                                                  std::string_view value, size_t* at) const {
  return SplicedText(*this, SetStringSplice(section, key, value), at);
}

std::optional<std::string> ProfileText::DeleteKey(std::string_view section, std::string_view key, size_t* at) const {
  return SplicedText(*this, DeleteKeySplice(section, key), at);
}

std::optional<std::string> ProfileText::DeleteSection(std::string_view section, size_t* at) const {
  return SplicedText(*this, DeleteSectionSplice(section), at);
}

}  // namespace vpm::platform
