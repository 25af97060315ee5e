#include "ini/IniStore.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string_view>

#include "runtime/Messages.h"
#include "ini/FileParse.h"
#include "platform/AccessHook.h"
#include "platform/BackupReplace.h"
#include "platform/FileStamp.h"
#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace vpm {
namespace {

// True while collected changes are being written out.
bool gApplying = false;

IniStoreState S;
constexpr const char* kCrLf = "\r\n";

// Element 0 (before the first "=") or element 1 (between the first and the second "=") of a
// line, as GetElement gives them, for lines of any length.
std::string_view Field(std::string_view line, int index) {
  size_t eq = line.find('=');
  if (index == 0) return eq == std::string_view::npos ? line : line.substr(0, eq);
  if (eq == std::string_view::npos) return {};
  std::string_view rest = line.substr(eq + 1);
  return rest.substr(0, rest.find('='));
}

std::string_view TrimSpaces(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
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
  size_t i = line.find_first_not_of(' ');
  return i != std::string_view::npos && line[i] == '[';
}

bool HasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

// A key whose line reads back as that key: no "=", and not starting like a header or comment.
bool IsWritableKey(const std::string& key) {
  const std::string k = Trim(key);
  return k.find('=') == std::string::npos && (k.empty() || (k[0] != '[' && k[0] != ';'));
}

std::string SectionKey(const std::string& section) {
  return UCase("[" + Trim(section) + "]");
}

// The text of the last path component, for deciding whether two spellings may name one file.
std::string_view LastComponent(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Calls fn(line) for every CR LF line of text (a last line without CR LF included).
template <typename Fn>
void ForEachLine(const std::string& text, Fn&& fn) {
  for (size_t pos = 0; pos < text.size();) {
    size_t e = text.find(kCrLf, pos);
    std::string_view line(text.data() + pos, (e == std::string::npos ? text.size() : e) - pos);
    fn(line);
    pos = e == std::string::npos ? text.size() : e + 2;
  }
}

uint64_t VersionOf(const std::string& file) {
  return platform::CheckFile(file).version;
}

// Rebuilds the section cache when the file's name or identity differs from the cached one.
// Collected changes to the file are applied first: a read never sees the file without them.
bool PendingFor(const std::string& file) {
  return S.PendingDirty && EqualsNoCase(LastComponent(file), LastComponent(S.PendingFile));
}

void EnsureCache(const std::string& file, const uint64_t* knownVersion = nullptr) {
  const bool flushed = PendingFor(file);
  if (flushed) FlushPendingWrites();
  const uint64_t version = flushed || !knownVersion ? VersionOf(file) : *knownVersion;
  if (version == 0 || version != S.CachedStamp || !EqualsNoCase(file, S.CachedFile)) BuildSectionsCache(file);
}

// The entry whose key is the upper case of "[" & Trim(section) & "]", found without building it.
const SectionEntry* FindSection(std::string_view section) {
  auto it = S.SectionNames.find(TrimSpaces(section));
  return it == S.SectionNames.end() ? nullptr : &S.Sections[it->second];
}

// Indexes the finished Sections list by name (the list must not change while indexed).
void IndexSectionNames() {
  S.SectionNames.clear();
  S.SectionNames.reserve(S.Sections.size());
  for (size_t i = 0; i < S.Sections.size(); ++i) {
    const std::string_view header = S.Sections[i].header;
    if (header.size() >= 2 && header.back() == ']') S.SectionNames.emplace(header.substr(1, header.size() - 2), i);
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
  const std::string temp = RewriteTempFile(file);
  platform::WriteFileAtomic(temp, text);
  try {
    platform::ReplaceKeepingBackup(temp, file, RewriteBackupFile(file));
  } catch (const RuntimeError&) {
    try {
      platform::DeleteFile(temp);
    } catch (const RuntimeError&) {
    }
    throw;
  }
}

bool Unchanged(const std::string& before, const std::string& after) {
  return after == before || (after.size() == before.size() + 2 && after.compare(0, before.size(), before) == 0 &&
                             after.compare(before.size(), 2, kCrLf) == 0);
}

// Copies file without the lines `leaveOut` rejects, tracking the section each line is in.
template <typename Pred>
void RewriteWithout(const std::string& file, Pred&& leaveOut) {
  ClearSectionsCache();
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

void FlushAtExit() {
  CurrentServices().messenger = nullptr;  // the window is gone: failures go to standard error
  FlushIniWrites();
}

}  // namespace

const IniStoreState& IniStore() {
  return S;
}

std::string RewriteTempFile(const std::string& file) {
  const std::string base = file.find('\\') == std::string::npos
                               ? ParseDrive(file) + ParseBaseName(file)
                               : ParseDrive(file) + ParseDirectory(file) + "\\" + ParseBaseName(file);
  return base + ".$BK";
}

std::string RewriteBackupFile(const std::string& file) {
  std::string temp = RewriteTempFile(file);
  return temp.substr(0, temp.size() - 4) + ".BVD";
}

void ClearSectionsCache() {
  S.CachedFile.clear();
  S.CachedStamp = 0;
  S.Sections.clear();
  S.SectionIndex.clear();
  S.SectionNames.clear();
  S.FileText.clear();
}

void BuildSectionsCache(const std::string& file) {
  S.SectionNames.clear();
  S.Sections.clear();
  S.SectionIndex.clear();
  const uint64_t stamp = VersionOf(file);
  try {
    S.FileText = platform::ReadFile(file);
    if (S.FileText.size() > 2147483647u) S.FileText.clear();
  } catch (const RuntimeError&) {
    S.FileText.clear();  // nothing found, never the previous file's text
  } catch (const std::bad_alloc&) {
    S.FileText.clear();
  }
  S.ScanPos = 1;
  const auto n = static_cast<int32_t>(S.FileText.size());
  do {
    std::string_view line = TrimSpaces(NextLine(S.FileText, S.ScanPos));
    if (!line.empty() && line[0] == '[') {
      std::string key = UCase(line);
      if (S.SectionIndex.emplace(key, S.Sections.size()).second)
        S.Sections.push_back({std::move(key), S.ScanPos, std::string(line)});
    }
  } while (S.ScanPos < n);
  IndexSectionNames();
  S.CachedFile = file;
  S.CachedStamp = stamp;
}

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
    buffer = Left(defaultValue, cut);
    if (const SectionEntry* entry = FindSection(section)) {
      S.ScanPos = entry->pos;
      const std::string_view wanted = TrimSpaces(key);
      const auto n = static_cast<int32_t>(S.FileText.size());
      while (S.ScanPos < n) {
        const std::string_view line = NextLine(S.FileText, S.ScanPos);
        if (line.find('=') != std::string_view::npos && EqualsNoCase(TrimSpaces(Field(line, 0)), wanted)) {
          buffer = Left(Field(line, 1), cut);
          break;
        }
        if (S.ScanPos >= n || IsHeaderLine(line)) break;
      }
    }
    return static_cast<int32_t>(buffer.size());
  } catch (const RuntimeError& e) {
    MsgBox("Unexpected error in GetINIStringEm. " + e.description());
  } catch (const std::bad_alloc&) {
    MsgBox("Unexpected error in GetINIStringEm. " + RuntimeErrorDescription(7));
  }
  return 0;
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
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || !IsWritableKey(key)) return false;
  if (file != S.PendingFile) {
    if (S.PendingDirty) FlushPendingWrites();
    S.PendingFile = file;
  }
  S.PendingDirty = true;
  if (key.empty() && value.empty()) return DeleteINISectionEm(section, file);
  if (value.empty()) return DeleteINIKeyEm(section, key, file);
  static const bool registered = (std::atexit(FlushAtExit), true);
  // Any other code that reads, measures, copies, replaces or deletes the file through the
  // platform layer sees it with the collected changes.
  static const bool hooked = (platform::SetBeforeAccessHook([](const std::string& f) {
                                if (!gApplying) FlushPendingWritesFor(f);
                              }),
                              true);
  (void)hooked;
  (void)registered;
  std::string pendingKey = SectionKey(section) + "#!#" + UCase(Trim(key));
  auto [it, added] = S.PendingIndex.emplace(pendingKey, S.PendingWrites.size());
  if (added) {
    S.PendingSections[Trim(section)].push_back(S.PendingWrites.size());
    S.PendingWrites.push_back({std::move(pendingKey), section, key, value});
  } else {
    PendingEntry& e = S.PendingWrites[it->second];  // the last value written wins
    e.section = section;
    e.name = key;
    e.value = value;
  }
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

void ApplyPendingWrites() {
  const std::string file = S.PendingFile;
  ClearSectionsCache();
  const std::string text = platform::FileExists(file) ? platform::ReadFile(file) : std::string();
  // The entries of each section, in the order first written.
  std::vector<bool> done(S.PendingWrites.size(), false);
  std::vector<std::string> trimmedNames(S.PendingWrites.size());
  for (size_t i = 0; i < S.PendingWrites.size(); ++i) trimmedNames[i] = Trim(S.PendingWrites[i].name);
  std::string out;
  out.reserve(text.size() + S.PendingWrites.size() * 32 + 2);
  auto writeEntry = [&](size_t i) {
    const PendingEntry& e = S.PendingWrites[i];
    out += e.name;
    out += '=';
    out += e.value;
    out += kCrLf;
    done[i] = true;
  };
  // The headers of the new text, so the section cache can describe it without reading it back.
  std::vector<SectionEntry> headers;
  std::vector<size_t> headerEnds;                // offset after each header's CR LF
  const std::vector<size_t>* current = nullptr;  // entries of the section being copied
  auto writeRest = [&](const std::vector<size_t>* entries) {
    if (entries)
      for (size_t i : *entries)
        if (!done[i]) writeEntry(i);
  };
  std::string probe;  // reused: looking a header up allocates nothing once it has grown
  auto entriesOf = [&](std::string_view name) -> const std::vector<size_t>* {
    probe.assign(name);
    auto it = S.PendingSections.find(probe);
    return it == S.PendingSections.end() ? nullptr : &it->second;
  };
  ForEachLine(text, [&](std::string_view line) {
    if (!line.empty() && line[0] == ';') {
      // a comment: copied as it stands
    } else if (IsHeaderLine(line)) {
      writeRest(current);  // new keys join the end of their section
      const std::string_view trimmed = TrimSpaces(line);
      // Collected sections are named "[" & name & "]": only a header ending in "]" can match.
      current = trimmed.back() == ']' ? entriesOf(trimmed.substr(1, trimmed.size() - 2)) : nullptr;
      std::string header(trimmed);
      std::string key = UCase(header);
      headers.push_back({std::move(key), 0, std::move(header)});
      headerEnds.push_back(out.size() + line.size() + 2);
    } else if (current && line.find('=') != std::string_view::npos) {
      const std::string_view name = TrimSpaces(Field(line, 0));
      for (size_t i : *current)
        if (!done[i] && EqualsNoCase(name, trimmedNames[i])) {
          writeEntry(i);  // a changed key keeps its place and takes the caller's key text
          return;
        }
    }
    out.append(line);
    out += kCrLf;
  });
  writeRest(current);
  for (size_t i = 0; i < S.PendingWrites.size(); ++i) {
    if (done[i]) continue;
    const std::string header = "[" + Trim(S.PendingWrites[i].section) + "]";  // a new section at the end
    out += header + kCrLf;
    headers.push_back({UCase(header), 0, header});
    headerEnds.push_back(out.size());
    writeRest(entriesOf(TrimSpaces(S.PendingWrites[i].section)));
  }
  if (Unchanged(text, out) && platform::FileExists(file)) return;
  Rewrite(file, out);
  // The cache now describes the text just written, as BuildSectionsCache would find it.
  const platform::WatchedFile written = platform::FileChangedHere(file);
  if (!written.exists || out.size() > 2147483647u) return;
  for (size_t h = 0; h < headers.size(); ++h) {
    // The scan position after the header line; a header ending the text leaves it at the end.
    headers[h].pos = static_cast<int32_t>(std::min(headerEnds[h] + 1, out.size()));
    if (S.SectionIndex.emplace(headers[h].key, S.Sections.size()).second) S.Sections.push_back(std::move(headers[h]));
  }
  IndexSectionNames();
  S.FileText = std::move(out);
  S.ScanPos = 1;
  S.CachedFile = file;
  S.CachedStamp = written.version;
}

bool FlushPendingWrites() {
  bool ok = true;
  // The rewrite itself reads and renames the file: those accesses must not flush again.
  struct Applying {
    bool previous = gApplying;
    Applying() { gApplying = true; }
    ~Applying() { gApplying = previous; }
  } applying;
  if (S.PendingFile == S.CachedFile) ClearSectionsCache();
  if (!S.PendingWrites.empty()) {
    try {
      ApplyPendingWrites();
    } catch (const RuntimeError& e) {
      ok = false;
      MsgBox("Unexpected error in ApplyPendingWrites for file: " + S.PendingFile + "  \n" + e.description() + " (" +
             Str(e.number()) + ")");
    } catch (const std::bad_alloc&) {
      ok = false;
      MsgBox("Unexpected error in ApplyPendingWrites for file: " + S.PendingFile + "  \n" + RuntimeErrorDescription(7) +
             " (" + Str(7) + ")");
    }
  }
  S.PendingWrites.clear();
  S.PendingIndex.clear();
  S.PendingSections.clear();
  S.PendingFile.clear();
  S.PendingDirty = false;
  return ok;
}

bool FlushPendingWritesFor(const std::string& file) {
  return PendingFor(file) ? FlushPendingWrites() : true;
}

bool FlushIniWrites() {
  return S.PendingDirty ? FlushPendingWrites() : true;
}

}  // namespace vpm
