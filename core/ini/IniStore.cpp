// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/IniStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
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

// The case folding of every byte: UCase of the byte alone.
const std::array<unsigned char, 256>& UpperTable() {
  static const std::array<unsigned char, 256> upper = [] {
    std::array<unsigned char, 256> t{};
    for (size_t c = 0; c < t.size(); ++c) {
      const char byte = static_cast<char>(c);
      t[c] = static_cast<unsigned char>(UCase(std::string_view(&byte, 1))[0]);
    }
    return t;
  }();
  return upper;
}

// HashNoCase of the pieces put together, with the case folding looked up in a table: a header
// line is hashed as it stands, a section name asked for as "[" & name & "]" without building it.
uint32_t FoldedHash(std::initializer_list<std::string_view> pieces) {
  const std::array<unsigned char, 256>& upper = UpperTable();
  size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  uint64_t h = 1469598103934665603ull ^ size;
  for (const std::string_view piece : pieces)
    for (const char c : piece) h = (h ^ upper[static_cast<unsigned char>(c)]) * 1099511628211ull;
  return static_cast<uint32_t>(h ^ (h >> 29));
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
void LoadCache(const std::string& file);

void EnsureCache(const std::string& file, const uint64_t* knownVersion = nullptr) {
  const bool wroteOut = platform::WriteOutProfileWritesFor(file);  // profile writes collected for it
  const bool flushed = PendingFor(file);
  if (flushed) FlushPendingWrites();
  const uint64_t version = flushed || wroteOut || !knownVersion ? VersionOf(file) : *knownVersion;
  if (version == 0 || version != S.CachedStamp || (file != S.CachedFile && !EqualsNoCase(file, S.CachedFile)))
    LoadCache(file);
  else
    IndexPendingText();
}

constexpr size_t kNone = static_cast<size_t>(-1);

// One section of the cached text: the first header line of its kind (trimmed; equal lines
// without regard to case are one kind), as positions in S.FileText, not strings of its own.
struct Sec {
  uint32_t header = 0;     // offset of the trimmed header line
  uint32_t length = 0;     // and its length
  int32_t pos = 0;         // scan position of the line after the header
  uint32_t more = 0;       // the later header lines of the kind, chained in file order: index + 1 into Index::more
  uint32_t last = 0;       // the last of that chain (0 = none)
  uint32_t listed = 0;     // the length of its name in the section list (after the "[", up to the first "]")
  bool listedNul = false;  // whether that name holds a NUL byte
  bool startsKnown = false;
  /// When startsKnown: a bit per name start (NameStartBit) of the lines a key read of the section
  /// looks at, so that a key whose bit is not set is in none of them. Noted at the first read
  /// that looks at all of them.
  uint64_t nameStarts = 0;
};

// A later header line of a kind: the scan position after it and the next one (index + 1; 0 = none).
struct MoreHeader {
  int32_t pos = 0;
  uint32_t next = 0;
};

// The header lines met by IndexFileText, without regard to case: an open hash table of (hash,
// section + 1; 0 = free), at most half full. A section name is looked up as the header line
// "[" & name & "]".
struct HeaderSlot {
  uint32_t hash = 0;
  uint32_t entry = 0;
};

// The key lines of the cached sections read so far: (section, trimmed key name without regard to
// case) -> the first line of the scan a key read makes from that section whose name it is, as
// positions in S.FileText. A read scans its section's lines in the text (they lie together and a
// section of a scene holds a dozen keys); a section whose scan passes more than kScanLines lines
// is indexed instead, so reading every key of a long section costs no scan each. The indexed
// lines lie in one array and an open hash table points into it.
struct KeyLine {
  uint32_t hash = 0;  // of the section and the name
  uint32_t section = 0;
  uint32_t name = 0, nameLength = 0, line = 0, lineLength = 0;
};
struct KeyIndex {
  std::vector<KeyLine> lines;   // the first line of each name, section after section
  std::vector<uint32_t> slots;  // open hash of lines: index + 1, 0 = free
  std::vector<bool> indexed;    // per section; empty until a section is indexed
};
constexpr size_t kScanLines = 16;

// What the cache knows of S.FileText: made by one pass over the header lines, the rest at the
// reads that need it.
struct Index {
  std::vector<Sec> secs;  // file order
  std::vector<MoreHeader> more;
  std::vector<HeaderSlot> headers;
  KeyIndex keys;
};
Index gIx;

// The cache of a large file, put aside when another file is read and taken back when the first
// is read again unchanged: a run reads the scene and its sound file in turn, and each would
// otherwise be read and indexed again at every turn. One file is put aside at a time.
struct ParkedCache {
  std::string file;
  uint64_t stamp = 0;
  std::string text;
  Index index;
};
ParkedCache gParked;
// Smaller files are read again: keeping them would save little.
constexpr size_t kParkedMinBytes = 64 * 1024;

std::string_view TextAt(uint32_t offset, uint32_t length) {
  return std::string_view(S.FileText).substr(offset, length);
}

std::string_view HeaderOf(const Sec& e) {
  return TextAt(e.header, e.length);
}

// Asks for the text of a section a few ahead of section i to be brought in while i is read: the
// headers lie apart in a text far larger than the processor's caches.
void PrefetchHeaderAfter(size_t i) {
#if defined(__GNUC__) || defined(__clang__)
  constexpr size_t kAhead = 8;
  if (i + kAhead < gIx.secs.size()) __builtin_prefetch(S.FileText.data() + gIx.secs[i + kAhead].header);
#else
  (void)i;
#endif
}

// Whether the section's header line is "[" & name & "]" without regard to case.
bool Named(const Sec& e, std::string_view name) {
  const std::string_view header = HeaderOf(e);
  return header.size() == name.size() + 2 && header.back() == ']' && EqualsNoCase(header.substr(1, name.size()), name);
}

// The slot holding the section whose header line equals `line` without regard to case, or the
// free slot where it would go. The hashes spare a look at the sections of other lines.
HeaderSlot& HeaderSlotFor(std::vector<HeaderSlot>& headers, std::string_view line, uint32_t hash) {
  const size_t mask = headers.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    HeaderSlot& at = headers[slot];
    if (at.entry == 0 || (at.hash == hash && EqualsNoCase(HeaderOf(gIx.secs[at.entry - 1]), line))) return at;
  }
}

// The section named `section` (trimmed; without regard to case): the first header line
// "[" & name & "]". kNone when there is none.
size_t FindSection(std::string_view section) {
  if (gIx.headers.empty()) return kNone;
  const std::string_view name = TrimSpaces(section);
  const uint32_t hash = FoldedHash({"[", name, "]"});
  const size_t mask = gIx.headers.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const HeaderSlot& at = gIx.headers[slot];
    if (at.entry == 0) return kNone;
    if (at.hash == hash && Named(gIx.secs[at.entry - 1], name)) return at.entry - 1;
  }
}

uint32_t KeyHash(size_t section, std::string_view name) {
  return FoldedHash({name}) ^ static_cast<uint32_t>(section * 0x9E3779B1u);
}

// The slot holding the line of that name in the section, or the free slot where it would go.
uint32_t& KeySlot(uint32_t hash, size_t section, std::string_view name) {
  KeyIndex& keys = gIx.keys;
  const size_t mask = keys.slots.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    uint32_t& at = keys.slots[slot];
    if (at == 0) return at;
    const KeyLine& k = keys.lines[at - 1];
    if (k.hash == hash && k.section == section && EqualsNoCase(TextAt(k.name, k.nameLength), name)) return at;
  }
}

// Where a piece of S.FileText starts (an empty piece, which may point nowhere, at 0).
uint32_t OffsetOf(std::string_view piece) {
  return piece.empty() ? 0 : static_cast<uint32_t>(piece.data() - S.FileText.data());
}

// Adds a key line unless its section has a line of that name already (the first one stays).
void AddKeyLine(size_t section, std::string_view name, std::string_view line) {
  KeyIndex& keys = gIx.keys;
  if ((keys.lines.size() + 1) * 2 > keys.slots.size()) {
    keys.slots.assign(std::max<size_t>(1024, keys.slots.size() * 2), 0);
    for (size_t i = 0; i < keys.lines.size(); ++i) {
      const KeyLine& k = keys.lines[i];
      KeySlot(k.hash, k.section, TextAt(k.name, k.nameLength)) = static_cast<uint32_t>(i + 1);
    }
  }
  const uint32_t hash = KeyHash(section, name);
  uint32_t& slot = KeySlot(hash, section, name);
  if (slot != 0) return;
  keys.lines.push_back({hash, static_cast<uint32_t>(section), OffsetOf(name), static_cast<uint32_t>(name.size()),
                        OffsetOf(line), static_cast<uint32_t>(line.size())});
  slot = static_cast<uint32_t>(keys.lines.size());
}

// Whether S.FileText is the whole file CachedFile was at CachedStamp (not a read that failed).
bool gCacheWhole = false;

// Forgets what is known of S.FileText, and the state made for those who look at it.
void ClearIndex() {
  gIx = Index{};
  S.Sections.clear();
  S.SectionIndex.clear();
}

// Calls fn with the position after every header named `name` (trimmed; without regard to case),
// in file order, as a scan of the section readers meets them: the header lines of one kind.
template <typename Fn>
void ForEachHeaderNamed(std::string_view name, Fn&& fn) {
  const size_t section = FindSection(name);
  if (section == kNone) return;
  fn(gIx.secs[section].pos);
  for (uint32_t at = gIx.secs[section].more; at != 0; at = gIx.more[at - 1].next) fn(gIx.more[at - 1].pos);
}

// One of 64 bits for the first two bytes of a name or of a line's text from its first non-blank
// byte, without regard to case. A blank or "=" as the second byte counts as the end, so that a
// one-byte name and the line that holds it ("S = 1") get the same bit, as do a name with a blank
// and its line. A line holding the name has the name's bit.
uint64_t NameStartBit(std::string_view text) {
  const std::array<unsigned char, 256>& upper = UpperTable();
  const uint32_t first = text.empty() ? 0 : upper[static_cast<unsigned char>(text[0])];
  const uint32_t second =
      text.size() < 2 || text[1] == ' ' || text[1] == '=' ? 0 : upper[static_cast<unsigned char>(text[1])];
  return uint64_t{1} << (((first << 8 | second) * 0x9E3779B1u) >> 26);
}

// The text of a line from its first non-blank byte ("" for a blank line): its NameStartBit is
// that of the trimmed line.
std::string_view FromFirstNonBlank(std::string_view line, size_t first) {
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

// The line holding the value of `wanted` (trimmed) in the section, found as the scan of its lines
// finds it: the lines after the header up to and including the next header line (or the end of
// what the scan reads); the first line holding "=" whose trimmed name matches.
bool FindKeyLine(size_t section, std::string_view wanted, std::string_view& found) {
  Sec& entry = gIx.secs[section];
  // Most reads of keys a section lacks end here, without a look at its lines.
  if (entry.startsKnown && !wanted.empty() && (entry.nameStarts & NameStartBit(wanted)) == 0) return false;
  KeyIndex& keys = gIx.keys;
  const std::string& text = S.FileText;
  const auto n = static_cast<int32_t>(text.size());
  if (section >= keys.indexed.size() || !keys.indexed[section]) {
    const std::array<unsigned char, 256>& upper = UpperTable();
    const int wantedFirst = wanted.empty() ? -1 : upper[static_cast<unsigned char>(wanted[0])];
    int32_t pos = entry.pos;
    size_t lines = 0;
    uint64_t starts = 0;
    while (pos < n && lines <= kScanLines) {
      const std::string_view line = NextLine(text, pos);
      ++lines;
      const size_t first = line.find_first_not_of(' ');
      starts |= NameStartBit(FromFirstNonBlank(line, first));
      // Only a line whose first non-blank character is the name's can hold it.
      const bool maybe = wanted.empty() || (first != std::string_view::npos &&
                                            upper[static_cast<unsigned char>(line[first])] == wantedFirst);
      if (const size_t eq = maybe ? line.find('=') : std::string_view::npos; eq != std::string_view::npos) {
        if (EqualsNoCase(TrimSpaces(line.substr(0, eq)), wanted)) {  // the line's element 0
          found = line;
          return true;
        }
      }
      if (pos >= n || (first != std::string_view::npos && line[first] == '[')) {
        entry.nameStarts = starts;  // every line of the section looked at
        entry.startsKnown = true;
        return false;
      }
    }
    if (lines <= kScanLines) {  // the end of the text
      entry.nameStarts = starts;
      entry.startsKnown = true;
      return false;
    }
    if (keys.indexed.size() != gIx.secs.size()) keys.indexed.assign(gIx.secs.size(), false);
    keys.indexed[section] = true;
    pos = entry.pos;
    starts = 0;
    while (pos < n) {
      const std::string_view line = NextLine(text, pos);
      starts |= NameStartBit(TrimSpaces(line));
      if (line.find('=') != std::string_view::npos) AddKeyLine(section, TrimSpaces(Field(line, 0)), line);
      if (pos >= n || IsHeaderLine(line)) break;
    }
    entry.nameStarts = starts;
    entry.startsKnown = true;
  }
  if (keys.slots.empty()) return false;
  const uint32_t at = KeySlot(KeyHash(section, wanted), section, wanted);
  if (at == 0) return false;
  found = TextAt(keys.lines[at - 1].line, keys.lines[at - 1].lineLength);
  return true;
}

// The bits of every line a key read of the section looks at (FindKeyLine notes them as it goes).
uint64_t NameStartsOf(size_t section) {
  const Sec& entry = gIx.secs[section];
  if (entry.startsKnown) return entry.nameStarts;
  uint64_t starts = 0;
  const auto n = static_cast<int32_t>(S.FileText.size());
  for (int32_t pos = entry.pos; pos < n;) {
    const std::string_view line = NextLine(S.FileText, pos);
    starts |= NameStartBit(TrimSpaces(line));
    if (IsHeaderLine(line)) break;
  }
  return starts;
}

// The sections as those who look at the state see them (IniStore(), BuildSectionsCache): made
// from the index when asked for.
void ShowSections() {
  if (!S.Sections.empty() || gIx.secs.empty()) return;
  S.Sections.reserve(gIx.secs.size());
  for (size_t i = 0; i < gIx.secs.size(); ++i) {
    const Sec& e = gIx.secs[i];
    std::string header(HeaderOf(e));
    S.Sections.push_back({UCase(header), e.pos, std::move(header), NameStartsOf(i)});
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
  ShowSections();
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
  std::string().swap(S.FileText);  // its memory too (clear() keeps it): a scene's text is scene-sized
}

namespace {

void DropSectionsCache() {
  gIndexPending = false;
  ClearIndex();
  gCacheWhole = false;
  S.CachedFile.clear();
  S.CachedStamp = 0;
  S.FileText.clear();
}

// Puts the cache of a large file aside (the one put aside before is dropped).
void ParkCurrentCache() {
  if (!gCacheWhole || gIndexPending || S.CachedFile.empty() || S.FileText.size() < kParkedMinBytes) return;
  gParked.file = std::move(S.CachedFile);
  gParked.stamp = S.CachedStamp;
  gParked.text = std::move(S.FileText);
  gParked.index = std::move(gIx);
  ClearIndex();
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
  S.FileText = std::move(parked.text);
  gIx = std::move(parked.index);
  gCacheWhole = true;
  S.ScanPos = S.FileText.empty() ? 1 : static_cast<int32_t>(S.FileText.size());  // where indexing leaves it
  S.CachedFile = file;
  S.CachedStamp = stamp;
  return true;
}

void LoadCache(const std::string& file) {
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

}  // namespace

void BuildSectionsCache(const std::string& file) {
  LoadCache(file);
  ShowSections();
}

namespace {

void IndexPendingText() {
  if (!gIndexPending) return;
  const std::string file = S.CachedFile;
  IndexFileText(file, S.CachedStamp);
}

// Notes a header line (trimmed) at `offset` and the scan position after it: a section when it
// is the first of its kind, else a later header of that section's kind.
void AddHeader(size_t offset, size_t length, int32_t pos) {
  const std::string_view line = std::string_view(S.FileText).substr(offset, length);
  const uint32_t hash = FoldedHash({line});
  HeaderSlot& slot = HeaderSlotFor(gIx.headers, line, hash);
  if (slot.entry != 0) {
    Sec& first = gIx.secs[slot.entry - 1];
    gIx.more.push_back({pos, 0});
    const auto at = static_cast<uint32_t>(gIx.more.size());
    (first.last == 0 ? first.more : gIx.more[first.last - 1].next) = at;
    first.last = at;
    return;
  }
  const std::string_view listed = line.substr(1, line.find(']', 1) - 1);  // to the end without a "]"
  gIx.secs.push_back({static_cast<uint32_t>(offset), static_cast<uint32_t>(length), pos, 0, 0,
                      static_cast<uint32_t>(listed.size()), listed.find('\0') != std::string_view::npos});
  slot = {hash, static_cast<uint32_t>(gIx.secs.size())};
  if (gIx.secs.size() * 2 > gIx.headers.size()) {
    std::vector<HeaderSlot> larger(gIx.headers.size() * 2);
    for (const HeaderSlot& at : gIx.headers)
      if (at.entry != 0) HeaderSlotFor(larger, HeaderOf(gIx.secs[at.entry - 1]), at.hash) = at;
    gIx.headers.swap(larger);
  }
}

// The header lines are found by looking for "[" and then at what stands before it on its line:
// only blanks after a CR LF (or the start of the text) make a header line. The lines between
// headers are not looked at until a read needs them.
void IndexFileText(const std::string& file, uint64_t stamp) {
  gIndexPending = false;
  ClearIndex();
  const std::string& text = S.FileText;
  const size_t n = text.size();
  S.ScanPos = n == 0 ? 1 : static_cast<int32_t>(n);  // where a scan of every line ends
  // A scene's sections are a few hundred bytes long: room for as many made at once, so that the
  // list and the table seldom grow (each growth copies them into fresh memory).
  size_t slots = 1024;
  while (slots < n / 256) slots *= 2;
  gIx.headers.assign(slots, {});
  gIx.secs.reserve(slots / 2);
  const char* const base = text.data();
  // A line is read while its position is short of the end: one that starts at the last byte never is.
  for (size_t from = 0; from + 1 < n;) {
    const auto* bracket = static_cast<const char*>(std::memchr(base + from, '[', n - from));
    if (!bracket) break;
    const auto at = static_cast<size_t>(bracket - base);
    size_t start = at;
    while (start > 0 && base[start - 1] == ' ') --start;
    if (start != 0 && (start < 2 || base[start - 2] != '\r' || base[start - 1] != '\n')) {
      from = at + 1;  // inside a line
      continue;
    }
    if (start + 1 >= n) break;
    const size_t crlf = text.find(kCrLf, at);
    const size_t end = crlf == std::string::npos ? n : crlf;
    size_t trimmed = end;
    while (base[trimmed - 1] == ' ') --trimmed;  // stops at the "["
    const int32_t pos =
        crlf == std::string::npos ? static_cast<int32_t>(n) : static_cast<int32_t>(std::min(crlf + 3, n));
    AddHeader(at, trimmed - at, pos);
    if (crlf == std::string::npos) break;
    from = crlf + 2;
  }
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
    std::string_view line;
    if (const size_t entry = FindSection(section); entry != kNone && FindKeyLine(entry, TrimSpaces(key), line))
      value = Field(line, 1);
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

// Each section's name as the section list gives it: its header line after the "[", up to the
// first "]".
std::string_view ListedName(const Sec& e) {
  return TextAt(e.header + 1, e.listed);
}

}  // namespace

std::optional<NumberedValues> GetNumberedINIStringsEmAt(const std::string& prefix, const std::string& key, int64_t last,
                                                        int32_t size, const std::string& file, uint64_t version) {
  const std::string_view wanted = TrimSpaces(key);
  if (wanted.empty()) return std::nullopt;
  try {
    EnsureCache(file, &version);
    NumberedValues out;
    if (gIx.headers.empty()) return out;
    // FindSection trims the name asked for: "Model5" stays as it is, a prefix with blanks would not.
    if (TrimSpaces(prefix).size() != prefix.size()) return std::nullopt;
    const size_t cut = size > 0 ? static_cast<size_t>(size) : 0;
    out.found.reserve(static_cast<size_t>(std::clamp<int64_t>(last, 0, static_cast<int64_t>(gIx.secs.size()))));
    // The sections are the first of each header line (without regard to case), so each name
    // FindSection finds is the name of exactly one of them, the one it finds.
    for (size_t i = 0; i < gIx.secs.size(); ++i) {
      PrefetchHeaderAfter(i);
      const std::string_view header = HeaderOf(gIx.secs[i]);
      if (header.size() < 2 || header.back() != ']') continue;
      const int64_t n = NumberedName(prefix, header.substr(1, header.size() - 2));
      if (n < 1 || n > last) continue;
      std::string_view value, line;
      if (FindKeyLine(i, wanted, line)) value = Field(line, 1);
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
  // Each name and its NUL are no longer than its header line: a text shorter than the largest
  // list gives a list that is taken whole.
  size_t names = S.FileText.size();
  if (names + 1 > kLargestList) {
    names = 0;
    for (const Sec& entry : gIx.secs) names += ListedName(entry).size() + 1;
  }
  const size_t taken = names + 1 <= kLargestList ? names : kLargestList - 2;
  size_t pos = 0;
  for (size_t i = 0; i < gIx.secs.size(); ++i) {
    PrefetchHeaderAfter(i);
    std::string_view name = ListedName(gIx.secs[i]);
    if (!gIx.secs[i].listedNul && pos + name.size() < taken) {  // the whole name, as the loop below gives it
      fn(name);
      pos += name.size() + 1;
      continue;
    }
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
    const size_t entry = FindSection(section);
    if (entry == kNone) return 0;
    S.ScanPos = gIx.secs[entry].pos;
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
  // A header names a section as the cache does: "[" name "]", blanks around it trimmed. Each
  // section's lines run up to the next header line or the end of what the scan reads.
  const auto n = static_cast<int32_t>(S.FileText.size());
  bool any = false;
  ForEachHeaderNamed(section, [&](int32_t start) {
    any = true;
    std::vector<std::string_view>& lines = out.emplace_back();
    for (int32_t pos = start; pos < n;) {
      const std::string_view line = NextLine(S.FileText, pos);
      if (IsHeaderLine(line)) break;
      lines.push_back(line);
    }
  });
  if (any) S.ScanPos = n;  // where the scan of the whole text ends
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
    for (const Sec& entry : gIx.secs) {
      out.append(ListedName(entry));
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
