// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/IniStore.h"

#include <algorithm>
#include <array>
#include <new>
#include <string_view>
#include <utility>

#include "ini/FileParse.h"
#include "ini/IniAccess.h"
#include "platform/FileStamp.h"
#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "platform/IniWriteBehind.h"
#include "platform/Profile.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

IniStoreState S;
constexpr const char* kCrLf = platform::kIniLineEnd;

void DropSectionsCache();
void BeforeRewriteOf(const std::string& file);

// Element 0 (before the first "=") or element 1 (between the first and the second "=") of a
// line, as GetElement gives them, for lines of any length.
std::string_view Field(std::string_view line, int index) {
  return platform::IniField(line, index);
}

std::string_view TrimSpaces(std::string_view s) {
  return platform::TrimBlanks(s);
}

// HashNoCase(name), with the case folding looked up in a table: indexing a scene hashes every
// header and the start of every line.
size_t FoldedHash(std::string_view name) {
  static const std::array<unsigned char, 256> upper = [] {
    std::array<unsigned char, 256> t{};
    for (size_t c = 0; c < t.size(); ++c) {
      const char byte = static_cast<char>(c);
      t[c] = static_cast<unsigned char>(UCase(std::string_view(&byte, 1))[0]);
    }
    return t;
  }();
  uint64_t h = 1469598103934665603ull ^ name.size();
  for (const char c : name) h = (h ^ upper[static_cast<unsigned char>(c)]) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

// GetNextElement(text, CR LF, pos) without copying the line: the same pieces, the same positions.
std::string_view NextLine(const std::string& text, int32_t& pos) {
  const auto n = static_cast<int32_t>(text.size());
  if (n == 0 || pos == n) return {};
  if (pos < 1 || pos > n) {
    pos = n;
    return {};
  }
  const size_t from = static_cast<size_t>(pos - 1);
  const size_t p = text.find(kCrLf, from);
  if (p == std::string::npos) {
    pos = n;
    return std::string_view(text).substr(from);
  }
  const int64_t next = static_cast<int64_t>(p) + 3;  // 1-based position after the CR LF
  pos = next <= n ? static_cast<int32_t>(next) : n;
  return std::string_view(text).substr(from, p - from);
}

bool IsHeaderLine(std::string_view line) {
  return platform::IsIniHeaderLine(line);
}

bool HasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

// A key whose line reads back as that key: no "=", and not starting like a header or comment.
// An empty key names no key; it is allowed only as the section deletion's key and value "".
bool IsWritableKey(const std::string& key, const std::string& value) {
  const std::string_view k = TrimSpaces(key);
  if (key.find_first_not_of(" \t") == std::string::npos) return key.empty() && value.empty();
  return k.find('=') == std::string::npos && k[0] != '[' && k[0] != ';';
}

std::string SectionKey(const std::string& section) {
  return UCase("[" + Trim(section) + "]");
}

template <typename Fn>
void ForEachLine(const std::string& text, Fn&& fn) {
  platform::ForEachIniLine(text, std::forward<Fn>(fn));
}

uint64_t VersionOf(const std::string& file) {
  return platform::CheckFile(file).version;
}

// Rebuilds the section cache when the file's name or identity differs from the cached one.
// Collected changes to the file are applied first: a read never sees the file without them.
// The text of the last path component, for deciding whether two spellings may name one file.
std::string_view LastComponent(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool PendingFor(const std::string& file) {
  return S.PendingDirty && EqualsNoCase(LastComponent(file), LastComponent(S.PendingFile));
}

// Whether S.FileText (the text a flush just wrote) still waits for its sections to be indexed:
// done at the first read that needs them, so an operation that only writes never pays for it.
bool gIndexPending = false;

void IndexPendingText();

void EnsureCache(const std::string& file, const uint64_t* knownVersion = nullptr) {
  const bool wroteOut = platform::WriteOutProfileWritesFor(file);  // profile writes collected for it
  const bool flushed = PendingFor(file);
  if (flushed) FlushPendingWrites();
  const uint64_t version = flushed || wroteOut || !knownVersion ? VersionOf(file) : *knownVersion;
  if (version == 0 || version != S.CachedStamp || (file != S.CachedFile && !EqualsNoCase(file, S.CachedFile)))
    BuildSectionsCache(file);
  else
    IndexPendingText();
}

// The entry whose key is the upper case of "[" & Trim(section) & "]", found without building it.
// The name of a section entry as SectionNames knows it (its header holds the brackets).
std::string_view NameOf(const SectionEntry& e) {
  return std::string_view(e.header).substr(1, e.header.size() - 2);
}

// The slot of SectionNames holding that name, or the free slot where it would go.
IniStoreState::NameSlot& NameSlotFor(std::string_view name, uint32_t hash) {
  const size_t mask = S.SectionNames.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    IniStoreState::NameSlot& at = S.SectionNames[slot];
    if (at.entry == 0 || (at.hash == hash && EqualsNoCase(NameOf(S.Sections[at.entry - 1]), name))) return at;
  }
}

const SectionEntry* FindSection(std::string_view section) {
  if (S.SectionNames.empty()) return nullptr;
  const std::string_view name = TrimSpaces(section);
  const IniStoreState::NameSlot& at = NameSlotFor(name, static_cast<uint32_t>(FoldedHash(name)));
  return at.entry == 0 ? nullptr : &S.Sections[at.entry - 1];
}

// The key lines of the cached sections read so far: (entry, trimmed key name without regard to
// case) -> the first line of the scan a key read makes from that entry whose name it is. The
// views point into S.FileText. A read scans its section's lines in the text (they lie together and
// a section of a scene holds a dozen keys); a section whose scan passes more than kScanLines
// lines is indexed instead, so reading every key of a long section costs no scan each. The
// indexed lines lie in one array and an open hash table points into it.
struct KeyLine {
  size_t hash = 0;  // of the section and the name
  uint32_t section = 0;
  std::string_view name, line;
};
struct KeyIndex {
  std::vector<KeyLine> lines;   // the first line of each name, section after section
  std::vector<uint32_t> slots;  // open hash of lines: index + 1, 0 = free
  std::vector<bool> indexed;    // per entry of S.Sections
  size_t fileLines = 0;         // lines of S.FileText: no more key lines than that
};
constexpr size_t kScanLines = 16;
KeyIndex gKeys;

// Every header of the cached text ending in "]": its name (between the brackets; a view into
// S.FileText), the name's hash without regard to case, and the scan position after the header;
// ordered by hash, and in file order among equal hashes. Built at the first read of sections of
// one name: one list, not a list per name.
struct EveryHeader {
  struct Entry {
    size_t hash = 0;
    std::string_view name;
    int32_t pos = 0;
  };
  std::vector<Entry> entries;
  bool built = false;
};
EveryHeader gEveryHeader;

// The cache of a large file, put aside when another file is read and taken back when the first
// is read again unchanged: a run reads the scene and its sound file in turn, and each would
// otherwise be read and indexed again at every turn. One file is put aside at a time.
struct ParkedCache {
  std::string file;
  uint64_t stamp = 0;
  std::vector<SectionEntry> sections;
  std::vector<IniStoreState::NameSlot> names;
  std::string text;
  KeyIndex keys;
  EveryHeader every;
};
ParkedCache gParked;
// Smaller files are read again: keeping them would save little. (Views into the text, which the
// key index holds, also stay valid only when the text's bytes do not move with the string.)
constexpr size_t kParkedMinBytes = 64 * 1024;

size_t KeyHash(size_t section, std::string_view name) {
  return FoldedHash(name) ^ (section * 0x9E3779B97F4A7C15ull);
}

// The slot holding the line of that name in the section, or the free slot where it would go.
uint32_t& KeySlot(size_t hash, size_t section, std::string_view name) {
  const size_t mask = gKeys.slots.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    uint32_t& at = gKeys.slots[slot];
    if (at == 0) return at;
    const KeyLine& k = gKeys.lines[at - 1];
    if (k.hash == hash && k.section == section && EqualsNoCase(k.name, name)) return at;
  }
}

// Adds a key line unless its section has a line of that name already (the first one stays).
void AddKeyLine(size_t section, std::string_view name, std::string_view line) {
  if ((gKeys.lines.size() + 1) * 2 > gKeys.slots.size()) {
    // Room for every line of the file at once (reading a few keys of each of thousands of
    // sections indexes most of them), so the table grows at most once.
    size_t size = std::max<size_t>(64, gKeys.slots.size() * 2);
    while (gKeys.slots.empty() && size < gKeys.fileLines * 2) size *= 2;
    gKeys.lines.reserve(size / 2);
    gKeys.slots.assign(size, 0);
    for (size_t i = 0; i < gKeys.lines.size(); ++i) {
      const KeyLine& k = gKeys.lines[i];
      KeySlot(k.hash, k.section, k.name) = static_cast<uint32_t>(i + 1);
    }
  }
  const size_t hash = KeyHash(section, name);
  uint32_t& slot = KeySlot(hash, section, name);
  if (slot != 0) return;
  gKeys.lines.push_back({hash, static_cast<uint32_t>(section), name, line});
  slot = static_cast<uint32_t>(gKeys.lines.size());
}

// Whether S.FileText is the whole file CachedFile was at CachedStamp (not a read that failed).
bool gCacheWhole = false;

void ClearKeyIndex() {
  gKeys.lines.clear();
  gKeys.slots.clear();
  gKeys.indexed.clear();
  gKeys.fileLines = 0;
  gEveryHeader.entries.clear();
  gEveryHeader.built = false;
}

// Calls fn with the position after every header named `name` (trimmed; without regard to case),
// in file order, scanning as the section readers do.
template <typename Fn>
void ForEachHeaderNamed(std::string_view name, Fn&& fn) {
  using Entry = EveryHeader::Entry;
  std::vector<Entry>& entries = gEveryHeader.entries;
  if (!gEveryHeader.built) {
    gEveryHeader.built = true;
    const auto n = static_cast<int32_t>(S.FileText.size());
    int32_t pos = 1;
    while (pos < n) {
      const std::string_view line = NextLine(S.FileText, pos);
      if (!IsHeaderLine(line)) continue;
      const std::string_view header = TrimSpaces(line);
      if (header.size() < 2 || header.back() != ']') continue;
      const std::string_view inside = header.substr(1, header.size() - 2);
      entries.push_back({FoldedHash(inside), inside, pos});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
  }
  const size_t hash = FoldedHash(name);
  auto at = std::lower_bound(entries.begin(), entries.end(), hash, [](const Entry& e, size_t h) { return e.hash < h; });
  for (; at != entries.end() && at->hash == hash; ++at)
    if (EqualsNoCase(at->name, name)) fn(at->pos);
}

// One of 64 bits for the first two bytes of a name or of a line's text from its first non-blank
// byte, without regard to case. A blank or "=" as the second byte counts as the end, so that a
// one-byte name and the line that holds it ("S = 1") get the same bit, as do a name with a blank
// and its line. A line holding the name has the name's bit.
uint64_t NameStartBit(std::string_view text) {
  const char second = text.size() < 2 || text[1] == ' ' || text[1] == '=' ? '\0' : text[1];
  const char start[2] = {text.empty() ? '\0' : text[0], second};
  const size_t h = FoldedHash(std::string_view(start, 2));
  return uint64_t{1} << ((h ^ (h >> 29)) & 63);
}

// The line holding the value of `wanted` (trimmed) in the entry's section, found as the scan of
// its lines finds it: the lines after the header up to and including the next header line (or
// the end of what the scan reads); the first line holding "=" whose trimmed name matches. The
// pointer is valid until the next call.
const std::string_view* FindKeyLine(const SectionEntry& entry, std::string_view wanted) {
  // Most reads of keys a section lacks end here, without a look at its lines.
  if (!wanted.empty() && (entry.nameStarts & NameStartBit(wanted)) == 0) return nullptr;
  const auto section = static_cast<size_t>(&entry - S.Sections.data());
  if (gKeys.indexed.size() != S.Sections.size()) gKeys.indexed.assign(S.Sections.size(), false);
  if (!gKeys.indexed[section]) {
    static std::string_view found;
    int32_t pos = entry.pos;
    const auto n = static_cast<int32_t>(S.FileText.size());
    size_t lines = 0;
    while (pos < n && lines <= kScanLines) {
      const std::string_view line = NextLine(S.FileText, pos);
      ++lines;
      // Only a line whose first non-blank character is the name's can hold it.
      const size_t first = line.find_first_not_of(' ');
      const bool maybe = wanted.empty() ||
                         (first != std::string_view::npos && EqualsNoCase(line.substr(first, 1), wanted.substr(0, 1)));
      if (const size_t eq = maybe ? line.find('=') : std::string_view::npos; eq != std::string_view::npos) {
        if (EqualsNoCase(TrimSpaces(line.substr(0, eq)), wanted)) {  // the line's element 0
          found = line;
          return &found;
        }
      }
      if (pos >= n || IsHeaderLine(line)) return nullptr;
    }
    if (lines <= kScanLines) return nullptr;  // the end of the text
  }
  if (!gKeys.indexed[section]) {
    gKeys.indexed[section] = true;
    int32_t pos = entry.pos;
    const auto n = static_cast<int32_t>(S.FileText.size());
    while (pos < n) {
      const std::string_view line = NextLine(S.FileText, pos);
      if (line.find('=') != std::string_view::npos) AddKeyLine(section, TrimSpaces(Field(line, 0)), line);
      if (pos >= n || IsHeaderLine(line)) break;
    }
  }
  if (gKeys.slots.empty()) return nullptr;
  const uint32_t at = KeySlot(KeyHash(section, wanted), section, wanted);
  return at == 0 ? nullptr : &gKeys.lines[at - 1].line;
}

// Indexes the finished Sections list by name (the list must not change while indexed).
void IndexSectionNames() {
  ClearKeyIndex();
  size_t slots = 16;
  while (slots < S.Sections.size() * 2) slots *= 2;
  S.SectionNames.assign(slots, {});
  for (size_t i = 0; i < S.Sections.size(); ++i) {
    const std::string_view header = S.Sections[i].header;
    if (header.size() < 2 || header.back() != ']') continue;
    const std::string_view name = NameOf(S.Sections[i]);
    const auto hash = static_cast<uint32_t>(FoldedHash(name));
    IniStoreState::NameSlot& at = NameSlotFor(name, hash);
    if (at.entry == 0) at = {hash, static_cast<uint32_t>(i + 1)};  // the first of equal names stays
  }
}

// A NUL list cut to fit: whole when it fits, else size - 2 characters and two NULs.
int32_t PutList(std::string& out, std::string& buffer, int32_t size) {
  out += '\0';
  if (size < 2) return 0;
  if (out.size() <= static_cast<size_t>(size)) {
    buffer = out;
    return static_cast<int32_t>(out.size() - 1);
  }
  buffer = out.substr(0, static_cast<size_t>(size - 2));
  buffer.append(2, '\0');
  return size - 2;
}

// Writes the new text of file through its ".$BK" file and keeps the old one as ".BVD".
void Rewrite(const std::string& file, const std::string& text) {
  platform::RewriteIniFile(file, text);
}

// Copies file without the lines `leaveOut` rejects, tracking the section each line is in.
template <typename Pred>
void RewriteWithout(const std::string& file, Pred&& leaveOut) {
  BeforeRewriteOf(file);
  const std::string text = platform::ReadFile(file);
  std::string out;
  out.reserve(text.size() + 2);
  bool removed = false;
  std::string current;
  ForEachLine(text, [&](std::string_view line) {
    if (IsHeaderLine(line)) current = UCase(Trim(line));
    if (leaveOut(current, line)) {
      removed = true;
      return;
    }
    out.append(line);
    out += kCrLf;
  });
  if (removed) Rewrite(file, out);
}

}  // namespace

namespace {
// Indexes the sections of S.FileText, the text of file at version stamp.
void IndexFileText(const std::string& file, uint64_t stamp);
}  // namespace

const IniStoreState& IniStore() {
  IndexPendingText();
  // The cache's own lookups do not need this map: it is made for those who look at the state.
  if (S.SectionIndex.empty())
    for (size_t i = 0; i < S.Sections.size(); ++i) S.SectionIndex.emplace(S.Sections[i].header, i);
  return S;
}

std::string RewriteTempFile(const std::string& file) {
  return platform::IniRewriteTempFile(file);
}

std::string RewriteBackupFile(const std::string& file) {
  return platform::IniRewriteBackupFile(file);
}

void ClearSectionsCache() {
  gParked = ParkedCache{};
  DropSectionsCache();
}

namespace {

void DropSectionsCache() {
  gIndexPending = false;
  ClearKeyIndex();
  gCacheWhole = false;
  S.CachedFile.clear();
  S.CachedStamp = 0;
  S.Sections.clear();
  S.SectionIndex.clear();
  S.SectionNames.clear();
  S.FileText.clear();
}

// Puts the cache of a large file aside (the one put aside before is dropped).
void ParkCurrentCache() {
  if (!gCacheWhole || gIndexPending || S.CachedFile.empty() || S.FileText.size() < kParkedMinBytes) return;
  gParked.file = std::move(S.CachedFile);
  gParked.stamp = S.CachedStamp;
  gParked.sections = std::move(S.Sections);
  gParked.names = std::move(S.SectionNames);
  gParked.text = std::move(S.FileText);
  gParked.keys = std::move(gKeys);
  gParked.every = std::move(gEveryHeader);
}

// Before `file` is rewritten: its cache, current or put aside, goes; another file's current
// cache is put aside.
void BeforeRewriteOf(const std::string& file) {
  if (!gParked.file.empty() && (gParked.file == file || EqualsNoCase(gParked.file, file))) gParked = ParkedCache{};
  if (S.CachedFile != file && !EqualsNoCase(S.CachedFile, file)) ParkCurrentCache();
  DropSectionsCache();
}

// Takes the cache put aside back when it is that of `file` at `stamp`: the state an indexing of
// the same text leaves.
bool UnparkCacheOf(const std::string& file, uint64_t stamp) {
  if (gParked.file.empty() || stamp == 0 || stamp != gParked.stamp ||
      (file != gParked.file && !EqualsNoCase(file, gParked.file)))
    return false;
  ParkedCache parked = std::move(gParked);
  gParked = ParkedCache{};
  ParkCurrentCache();
  DropSectionsCache();
  S.Sections = std::move(parked.sections);
  S.SectionNames = std::move(parked.names);
  S.FileText = std::move(parked.text);
  gKeys = std::move(parked.keys);
  gEveryHeader = std::move(parked.every);
  gCacheWhole = true;
  S.ScanPos = static_cast<int32_t>(S.FileText.size());  // where indexing leaves it
  S.CachedFile = file;
  S.CachedStamp = stamp;
  return true;
}

}  // namespace

void BuildSectionsCache(const std::string& file) {
  const uint64_t stamp = VersionOf(file);
  if (UnparkCacheOf(file, stamp)) return;
  ParkCurrentCache();
  DropSectionsCache();
  gCacheWhole = false;
  try {
    bool tooLong = false;
    // Just written out by the write-behind and unchanged since: its text, without reading it back.
    if (auto written = platform::TakeRewrittenIniText(file, stamp))
      S.FileText = std::move(*written);
    else if (platform::FileLen(file) > kIniMaxFileSize)  // read whole, it would only be thrown away
      tooLong = true;
    else
      S.FileText = platform::ReadFile(file);
    gCacheWhole = !tooLong && S.FileText.size() <= static_cast<size_t>(kIniMaxFileSize);
    if (!gCacheWhole) S.FileText.clear();
  } catch (const RuntimeError&) {
    S.FileText.clear();  // nothing found, never the previous file's text
  } catch (const std::bad_alloc&) {
    S.FileText.clear();
  }
  IndexFileText(file, stamp);
}

namespace {

void IndexPendingText() {
  if (!gIndexPending) return;
  const std::string file = S.CachedFile;
  IndexFileText(file, S.CachedStamp);
}

// The header lines met by IndexFileText, without regard to case: an open hash table of (hash,
// entry + 1; 0 = free), at most half full.
struct HeaderSlot {
  uint32_t hash = 0;
  uint32_t entry = 0;
};

// The slot holding the entry whose header line equals `line` without regard to case, or the free
// slot where it would go. The hashes spare a look at the entries of other lines.
HeaderSlot& HeaderSlotFor(std::vector<HeaderSlot>& headers, std::string_view line, uint32_t hash) {
  const size_t mask = headers.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    HeaderSlot& at = headers[slot];
    if (at.entry == 0 || (at.hash == hash && EqualsNoCase(S.Sections[at.entry - 1].header, line))) return at;
  }
}

void IndexFileText(const std::string& file, uint64_t stamp) {
  gIndexPending = false;
  S.ScanPos = 1;
  const auto n = static_cast<int32_t>(S.FileText.size());
  size_t lines = 0;
  // The section whose key reads look at this line: from the line after its header up to and
  // including the next header line (FindKeyLine).
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t reading = kNone;
  // Of equal header lines the first one makes the entry.
  std::vector<HeaderSlot> headers(1024);
  do {
    ++lines;
    std::string_view line = TrimSpaces(NextLine(S.FileText, S.ScanPos));
    const bool header = !line.empty() && line[0] == '[';
    if (reading != kNone) {
      S.Sections[reading].nameStarts |= NameStartBit(line);
      if (header) reading = kNone;
    }
    if (!header) continue;
    const auto hash = static_cast<uint32_t>(FoldedHash(line));
    HeaderSlot& slot = HeaderSlotFor(headers, line, hash);
    if (slot.entry != 0) continue;
    reading = S.Sections.size();
    S.Sections.push_back({UCase(line), S.ScanPos, std::string(line)});
    slot = {hash, static_cast<uint32_t>(S.Sections.size())};
    if (S.Sections.size() * 2 > headers.size()) {
      std::vector<HeaderSlot> larger(headers.size() * 2);
      for (const HeaderSlot& at : headers)
        if (at.entry != 0) HeaderSlotFor(larger, S.Sections[at.entry - 1].header, at.hash) = at;
      headers.swap(larger);
    }
  } while (S.ScanPos < n);
  IndexSectionNames();
  gKeys.fileLines = lines;
  S.CachedFile = file;
  S.CachedStamp = stamp;
}

}  // namespace

const std::string& CachedFileText(const std::string& file) {
  EnsureCache(file);
  return S.FileText;
}

int32_t GetINIStringEm(const std::string& section, const std::string& key, const std::string& defaultValue,
                       std::string& buffer, int32_t size, const std::string& file) {
  return GetINIStringEmAt(section, key, defaultValue, buffer, size, file, VersionOf(file));
}

int32_t GetINIStringEmAt(const std::string& section, const std::string& key, const std::string& defaultValue,
                         std::string& buffer, int32_t size, const std::string& file, uint64_t version) {
  try {
    EnsureCache(file, &version);
    if (key.empty()) return GetINISectionEm(section, buffer, size, file);
    if (section.empty()) return GetINISectionNamesEm(buffer, size, file);
    const size_t cut = size > 0 ? static_cast<size_t>(size) : 0;
    std::string_view value = defaultValue;
    if (const SectionEntry* entry = FindSection(section))
      if (const std::string_view* line = FindKeyLine(*entry, TrimSpaces(key))) value = Field(*line, 1);
    buffer.assign(value.substr(0, std::min(cut, value.size())));
    return static_cast<int32_t>(buffer.size());
  } catch (const RuntimeError& e) {
    MsgBox("Unexpected error in GetINIStringEm. " + e.description());
  } catch (const std::bad_alloc&) {
    MsgBox("Unexpected error in GetINIStringEm. " + RuntimeErrorDescription(7));
  }
  return 0;
}

namespace {

// The n for which EqualsNoCase(name, prefix & CStr(n)) holds, or -1: the prefix without regard
// to case, then a number as CStr writes it (digits only, no leading zero).
int64_t NumberedName(std::string_view prefix, std::string_view name) {
  if (name.size() <= prefix.size() || name.size() - prefix.size() > 18) return -1;
  if (!EqualsNoCase(name.substr(0, prefix.size()), prefix)) return -1;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::optional<NumberedValues> GetNumberedINIStringsEmAt(const std::string& prefix, const std::string& key, int64_t last,
                                                        int32_t size, const std::string& file, uint64_t version) {
  const std::string_view wanted = TrimSpaces(key);
  if (wanted.empty()) return std::nullopt;
  try {
    EnsureCache(file, &version);
    NumberedValues out;
    if (S.SectionNames.empty()) return out;
    // FindSection trims the name asked for: "Model5" stays as it is, a prefix with blanks would not.
    if (TrimSpaces(prefix).size() != prefix.size()) return std::nullopt;
    const size_t cut = size > 0 ? static_cast<size_t>(size) : 0;
    // The cached sections are the first of each header line (without regard to case), so each
    // name FindSection finds is the name of exactly one of them, the one it finds.
    for (const SectionEntry& entry : S.Sections) {
      if (entry.header.size() < 2 || entry.header.back() != ']') continue;
      const int64_t n = NumberedName(prefix, NameOf(entry));
      if (n < 1 || n > last) continue;
      std::string_view value;
      if (const std::string_view* line = FindKeyLine(entry, wanted)) value = Field(*line, 1);
      out.found.emplace_back(n, std::string(value.substr(0, std::min(cut, value.size()))));
    }
    return out;
  } catch (const RuntimeError&) {
  } catch (const std::bad_alloc&) {
  }
  return std::nullopt;
}

void ForEachINISectionNameEm(const std::string& file, const std::function<void(std::string_view)>& fn) {
  try {
    EnsureCache(file);
  } catch (const RuntimeError&) {
    return;
  } catch (const std::bad_alloc&) {
    return;
  }
  // The list GetINISectionNamesEm makes: each name followed by NUL. Its reader takes the whole
  // list, or from a list longer than its largest buffer (1 GiB) the first 1 GiB - 2 characters,
  // and splits what it took at the NULs (a piece cut at the end included).
  constexpr size_t kLargestList = size_t{1} << 30;
  size_t names = 0;
  for (const SectionEntry& entry : S.Sections) {
    const std::string_view name = std::string_view(entry.header).substr(1);
    names += name.substr(0, name.find(']')).size() + 1;
  }
  const size_t taken = names + 1 <= kLargestList ? names : kLargestList - 2;
  size_t pos = 0;
  for (const SectionEntry& entry : S.Sections) {
    std::string_view name = std::string_view(entry.header).substr(1);
    name = name.substr(0, name.find(']'));
    for (bool more = true; more;) {
      if (pos >= taken) return;
      const size_t nul = name.find('\0');
      const std::string_view piece = name.substr(0, nul);
      fn(piece.substr(0, std::min(piece.size(), taken - pos)));
      pos += piece.size() + 1;
      more = nul != std::string_view::npos;
      if (more) name.remove_prefix(nul + 1);
    }
  }
}

int32_t GetINISectionEm(const std::string& section, std::string& buffer, int32_t size, const std::string& file) {
  try {
    EnsureCache(file);
    const SectionEntry* entry = FindSection(section);
    if (!entry) return 0;
    S.ScanPos = entry->pos;
    const auto n = static_cast<int32_t>(S.FileText.size());
    std::string out;
    while (S.ScanPos < n) {
      const std::string_view line = NextLine(S.FileText, S.ScanPos);
      if (IsHeaderLine(line)) break;
      out += line;
      out += '\0';
    }
    return PutList(out, buffer, size);
  } catch (const RuntimeError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

std::vector<std::vector<std::string_view>> GetINISectionViewsEm(const std::string& section, const std::string& file) {
  std::vector<std::vector<std::string_view>> out;
  EnsureCache(file);
  if (!FindSection(section)) return out;
  // A header names a section as the cache does: "[" name "]", blanks around it trimmed. Each
  // section's lines run up to the next header line or the end of what the scan reads.
  const auto n = static_cast<int32_t>(S.FileText.size());
  ForEachHeaderNamed(TrimSpaces(section), [&](int32_t start) {
    std::vector<std::string_view>& lines = out.emplace_back();
    for (int32_t pos = start; pos < n;) {
      const std::string_view line = NextLine(S.FileText, pos);
      if (IsHeaderLine(line)) break;
      lines.push_back(line);
    }
  });
  S.ScanPos = n;  // where the scan of the whole text ends
  return out;
}

std::vector<std::vector<std::string>> GetINISectionsEm(const std::string& section, const std::string& file) {
  std::vector<std::vector<std::string>> out;
  for (const std::vector<std::string_view>& lines : GetINISectionViewsEm(section, file))
    out.emplace_back(lines.begin(), lines.end());
  return out;
}

int32_t GetINISectionNamesEm(std::string& buffer, int32_t size, const std::string& file) {
  try {
    EnsureCache(file);
    std::string out;
    for (const SectionEntry& entry : S.Sections) {
      std::string_view name = std::string_view(entry.header).substr(1);
      out.append(name.substr(0, name.find(']')));
      out += '\0';
    }
    return PutList(out, buffer, size);
  } catch (const RuntimeError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

bool WriteINIStringEm(const std::string& section, const std::string& key, const std::string& value,
                      const std::string& file) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || !IsWritableKey(key, value)) return false;
  platform::BeginIniWrites(file);
  if (key.empty() && value.empty()) return DeleteINISectionEm(section, file);
  if (value.empty()) return DeleteINIKeyEm(section, key, file);
  platform::CollectIniWrite(section, key, value);
  return true;
}

bool DeleteINIKeyEm(const std::string& section, const std::string& key, const std::string& file) {
  try {
    FlushPendingWritesFor(file);  // the deletion comes after every change made before it
    const std::string inside = SectionKey(section);
    const std::string wanted = UCase(Trim(key));
    RewriteWithout(file, [&](const std::string& current, std::string_view line) {
      return current == inside && !IsHeaderLine(line) && line.find('=') != std::string_view::npos &&
             UCase(Trim(Field(line, 0))) == wanted;
    });
    return true;
  } catch (const RuntimeError&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

bool DeleteINISectionEm(const std::string& section, const std::string& file) {
  try {
    FlushPendingWritesFor(file);
    const std::string inside = SectionKey(section);
    RewriteWithout(file, [&](const std::string& current, std::string_view) { return current == inside; });
    return true;
  } catch (const RuntimeError&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

bool FlushPendingWrites() {
  const std::string file = S.PendingFile;
  // The rewrite starts from the cached text when that is the file as it is on disk.
  platform::KnownIniText known;
  if (file == S.CachedFile) {
    if (gCacheWhole) known = {file, S.CachedStamp, std::move(S.FileText)};
    BeforeRewriteOf(file);
  }
  const bool ok = platform::FlushIniWriteBehind(known.version != 0 ? &known : nullptr);
  // The cache now describes the text just written, as BuildSectionsCache would find it, without
  // reading it back.
  if (!file.empty()) {
    const uint64_t version = VersionOf(file);
    if (auto text = platform::TakeRewrittenIniText(file, version);
        text && text->size() <= static_cast<size_t>(kIniMaxFileSize)) {
      BeforeRewriteOf(file);
      S.FileText = std::move(*text);
      gCacheWhole = true;
      S.CachedFile = file;  // indexed when a read needs it
      S.CachedStamp = version;
      gIndexPending = true;
    }
  }
  return ok;
}

bool FlushPendingWritesFor(const std::string& file) {
  return PendingFor(file) ? FlushPendingWrites() : true;
}

bool FlushIniWrites() {
  return S.PendingDirty ? FlushPendingWrites() : true;
}

}  // namespace vpm
