// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniWriteBehind.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "platform/BackupReplace.h"
#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "platform/ScratchFiles.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "runtime/Services.h"

namespace vpm::platform {
namespace {

IniWriteBehindState& State() {
  static IniWriteBehindState state;
  return state;
}

// True while collected changes are being written out.
bool gApplying = false;

// The text the last rewrite wrote, while the file is still at the version it got then.
struct Rewritten {
  std::string file;
  uint64_t version = 0;
  std::string text;
};
std::optional<Rewritten> gRewritten;

// Sections with up to this many collected keys find a key by looking along them.
constexpr size_t kKeysLookedAlong = 16;

// The entry of `changes` whose trimmed name is `name` (without regard to case), or npos.
size_t FindEntry(const IniWriteBehindState& S, const PendingIniSection& changes, std::string_view name) {
  if (!changes.keys.empty()) {
    auto it = changes.keys.find(name);
    return it == changes.keys.end() ? std::string::npos : it->second;
  }
  for (size_t i = changes.first; i != SIZE_MAX; i = S.Writes[i].next)
    if (EqualsNoCase(TrimBlanks(S.Writes[i].name), name)) return i;
  return std::string::npos;
}

// The slot of S.SectionSlots holding the group of that trimmed section name, or the free slot
// where it would go (the table must not be empty).
uint32_t& SectionSlot(IniWriteBehindState& S, std::string_view name, uint32_t hash) {
  const size_t mask = S.SectionSlots.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    uint32_t& at = S.SectionSlots[slot];
    if (at == 0) return at;
    const PendingIniSection& group = S.Sections[at - 1];
    if (group.nameHash == hash && EqualsNoCase(group.name, name)) return at;
  }
}

// The group of a trimmed section name, nullptr when nothing is collected for it.
PendingIniSection* FindSectionGroup(IniWriteBehindState& S, std::string_view name) {
  if (S.SectionSlots.empty()) return nullptr;
  const uint32_t at = SectionSlot(S, name, static_cast<uint32_t>(HashNoCase(name)));
  return at == 0 ? nullptr : &S.Sections[at - 1];
}

// The group of a trimmed section name, made when there is none yet.
PendingIniSection& SectionGroup(IniWriteBehindState& S, std::string_view name) {
  if ((S.Sections.size() + 1) * 2 > S.SectionSlots.size()) {
    S.SectionSlots.assign(std::max<size_t>(64, S.SectionSlots.size() * 2), 0);
    for (size_t i = 0; i < S.Sections.size(); ++i)
      SectionSlot(S, S.Sections[i].name, S.Sections[i].nameHash) = static_cast<uint32_t>(i + 1);
  }
  const auto hash = static_cast<uint32_t>(HashNoCase(name));
  uint32_t& at = SectionSlot(S, name, hash);
  if (at == 0) {
    PendingIniSection& group = S.Sections.emplace_back();
    group.name = std::string(name);
    group.nameHash = hash;
    at = static_cast<uint32_t>(S.Sections.size());
  }
  return S.Sections[at - 1];
}

// The text of the last path component, for deciding whether two spellings may name one file.
std::string_view LastComponent(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The start of the first header line at or after pos (a line start), or the end of the text. A
// line starts the text or follows CR LF; a header's first non-blank character is "[".
size_t NextHeaderLine(std::string_view text, size_t pos) {
  for (size_t bracket = pos; (bracket = text.find('[', bracket)) != std::string_view::npos; ++bracket) {
    size_t start = bracket;
    while (start > pos && text[start - 1] == ' ') --start;
    if (start == pos || (start - pos >= 2 && text[start - 2] == '\r' && text[start - 1] == '\n')) return start;
  }
  return text.size();
}

bool Unchanged(const std::string& before, const std::string& after) {
  return after == before || (after.size() == before.size() + 2 && after.compare(0, before.size(), before) == 0 &&
                             after.compare(before.size(), 2, kIniLineEnd) == 0);
}

// The Parse functions of the rewrite names (drive with colon, folder, name up to its first ".").
std::string DriveOf(const std::string& path) {
  size_t c = path.find(':');
  return c == std::string::npos ? std::string() : path.substr(0, c + 1);
}

std::string AfterDrive(const std::string& path) {
  std::string s = Trim(path);
  size_t c = s.find(':');
  return c == std::string::npos ? s : s.substr(c + 1);
}

std::string FolderOf(const std::string& path) {
  const std::string s = AfterDrive(path);
  size_t b = s.rfind('\\');
  return b == std::string::npos ? std::string() : s.substr(0, b);
}

std::string BaseNameOf(const std::string& path) {
  std::string s = AfterDrive(path);
  if (size_t b = s.rfind('\\'); b != std::string::npos) s = s.substr(b + 1);
  return s.substr(0, s.find('.'));
}

// Rewrites the file with the collected changes: changed keys keep their place and take the
// caller's key text, new keys join the end of their section, new sections go to the end. Only the
// first header of a collected section takes changes (its entries are all written by its end).
// Unchanged stretches of the text are copied whole; a last line without CR LF gets one.
void Apply(KnownIniText* known) {
  IniWriteBehindState& S = State();
  const std::string file = S.File;
  // The text below is `known`'s when the file is unchanged since it was read: watched, so that
  // even a change keeping its size and times would have given it a new version.
  uint64_t knownVersion = 0;
  if (known && known->version != 0 && known->file == file && CheckFile(file).version == known->version &&
      IsWatched(file))
    knownVersion = known->version;
  std::string text = knownVersion != 0 ? std::move(known->text) : FileExists(file) ? ReadFile(file) : std::string();
  std::vector<bool> done(S.Writes.size(), false);
  std::string out;
  out.reserve(text.size() + S.Writes.size() * 32 + 2);
  auto writeEntry = [&](size_t i) {
    const PendingIniEntry& e = S.Writes[i];
    out += e.name;
    out += '=';
    out += e.value;
    out += kIniLineEnd;
    done[i] = true;
  };
  const PendingIniSection* current = nullptr;  // the changes of the section being copied
  size_t left = 0;                             // of its entries, those not written yet
  auto writeRest = [&](const PendingIniSection* section) {
    if (section)
      for (size_t i = section->first; i != SIZE_MAX; i = S.Writes[i].next)
        if (!done[i]) writeEntry(i);
  };
  auto changesOf = [&](std::string_view name) -> const PendingIniSection* { return FindSectionGroup(S, name); };
  size_t copied = 0;  // text before this position is in `out` or replaced
  auto copyUpTo = [&](size_t pos) {
    out.append(text, copied, pos - copied);
    copied = pos;
  };
  const std::string_view all(text);
  for (size_t pos = 0; pos < all.size();) {
    const size_t e = all.find(kIniLineEnd, pos);
    const size_t end = e == std::string_view::npos ? all.size() : e;
    const size_t next = e == std::string_view::npos ? all.size() : e + 2;
    const std::string_view line = all.substr(pos, end - pos);
    if (!line.empty() && line[0] == ';') {
      // a comment: copied as it stands
    } else if (IsIniHeaderLine(line)) {
      if (current) {
        copyUpTo(pos);
        writeRest(current);  // new keys join the end of their section
      }
      const std::string_view trimmed = TrimBlanks(line);
      // Collected sections are named "[" & name & "]": only a header ending in "]" can match.
      current = trimmed.back() == ']' ? changesOf(trimmed.substr(1, trimmed.size() - 2)) : nullptr;
      left = 0;
      if (current)
        for (size_t i = current->first; i != SIZE_MAX; i = S.Writes[i].next) left += done[i] ? 0 : 1;
    } else if (left != 0 && line.find('=') != std::string_view::npos) {
      const size_t i = FindEntry(S, *current, TrimBlanks(IniField(line, 0)));
      if (i != std::string::npos && !done[i]) {
        copyUpTo(pos);
        writeEntry(i);  // a changed key keeps its place and takes the caller's key text
        copied = next;
        --left;
      }
    }
    // Up to the next header nothing changes once the section has no entry left to place: its
    // lines are copied with the stretch they lie in.
    pos = left == 0 ? NextHeaderLine(all, next) : next;
  }
  if (copied < text.size()) {
    copyUpTo(text.size());
    if (text.size() < 2 || text.compare(text.size() - 2, 2, kIniLineEnd) != 0) out += kIniLineEnd;
  }
  writeRest(current);
  for (size_t i = 0; i < S.Writes.size(); ++i) {
    if (done[i]) continue;
    out += '[';
    out += TrimBlanks(S.Writes[i].section);  // a new section at the end
    out += ']';
    out += kIniLineEnd;
    writeRest(changesOf(TrimBlanks(S.Writes[i].section)));
  }
  if (Unchanged(text, out) && FileExists(file)) {
    if (knownVersion != 0) gRewritten = Rewritten{file, knownVersion, std::move(text)};  // still the file's text
    return;
  }
  RewriteIniFileKeepingText(file, std::move(out));
}

// The last resort for changes still collected when the process ends through exit(): the windows
// are gone by then, so a failure goes to standard error.
void FlushAtExit() {
  ScopedServices quiet;
  quiet->messenger = nullptr;
  FlushIniWriteBehind();
}

}  // namespace

const IniWriteBehindState& IniWriteBehind() {
  return State();
}

bool ApplyingIniWrites() {
  return gApplying;
}

void BeginIniWrites(const std::string& file) {
  IniWriteBehindState& S = State();
  if (file != S.File) {
    if (S.Dirty) FlushIniWriteBehind();
    S.File = file;
  }
  S.Dirty = true;
}

void CollectIniWrite(const std::string& section, const std::string& key, const std::string& value) {
  static const bool registered = (std::atexit(FlushAtExit), true);
  (void)registered;
  IniWriteBehindState& S = State();
  const std::string_view sectionName = TrimBlanks(section), keyName = TrimBlanks(key);
  PendingIniSection& changes = SectionGroup(S, sectionName);
  if (const size_t known = FindEntry(S, changes, keyName); known != std::string::npos) {
    PendingIniEntry& e = S.Writes[known];  // the last value written wins
    e.section = section;
    e.name = key;
    e.value = value;
    return;
  }
  const size_t added = S.Writes.size();
  S.Writes.push_back({section, key, value});
  (changes.first == SIZE_MAX ? changes.first : S.Writes[changes.last].next) = added;
  changes.last = added;
  ++changes.count;
  if (!changes.keys.empty())
    changes.keys.emplace(keyName, added);
  else if (changes.count > kKeysLookedAlong)
    for (size_t i = changes.first; i != SIZE_MAX; i = S.Writes[i].next)
      changes.keys.emplace(TrimBlanks(S.Writes[i].name), i);
}

bool FlushIniWriteBehind(KnownIniText* known) {
  IniWriteBehindState& S = State();
  bool ok = true;
  // The rewrite itself reads and renames the file: those accesses must not flush again.
  struct Applying {
    bool previous = gApplying;
    Applying() { gApplying = true; }
    ~Applying() { gApplying = previous; }
  } applying;
  if (!S.Writes.empty()) {
    try {
      Apply(known);
    } catch (const RuntimeError& e) {
      ok = false;
      MsgBox("Unexpected error in ApplyPendingWrites for file: " + S.File + "  \n" + e.description() + " (" +
             Str(e.number()) + ")");
    } catch (const std::bad_alloc&) {
      ok = false;
      MsgBox("Unexpected error in ApplyPendingWrites for file: " + S.File + "  \n" + RuntimeErrorDescription(7) + " (" +
             Str(7) + ")");
    }
  }
  S.Writes.clear();
  S.Sections.clear();
  S.SectionSlots.clear();
  S.File.clear();
  S.Dirty = false;
  return ok;
}

bool FlushIniWriteBehindFor(const std::string& file) {
  const IniWriteBehindState& S = State();
  const bool pending = S.Dirty && EqualsNoCase(LastComponent(file), LastComponent(S.File));
  return pending ? FlushIniWriteBehind() : true;
}

std::optional<std::string> TakeRewrittenIniText(const std::string& file, uint64_t version) {
  if (!gRewritten || gRewritten->version != version || !EqualsNoCase(gRewritten->file, file)) return std::nullopt;
  std::string text = std::move(gRewritten->text);
  gRewritten.reset();
  return text;
}

std::string IniRewriteTempFile(const std::string& file) {
  const std::string base = file.find('\\') == std::string::npos
                               ? DriveOf(file) + BaseNameOf(file)
                               : DriveOf(file) + FolderOf(file) + "\\" + BaseNameOf(file);
  return base + ".$BK";
}

std::string IniRewriteBackupFile(const std::string& file) {
  std::string temp = IniRewriteTempFile(file);
  return temp.substr(0, temp.size() - 4) + ".BVD";
}

void RewriteIniFile(const std::string& file, const std::string& text) {
  const std::string temp = IniRewriteTempFile(file);
  // Flushed to disk when the file it replaces would be: a run's working file's is not.
  WriteFileAtomic(temp, text, FlushesToDisk(file, true));
  try {
    ReplaceKeepingBackup(temp, file, IniRewriteBackupFile(file));
  } catch (const RuntimeError&) {
    try {
      DeleteFile(temp);
    } catch (const RuntimeError&) {
    }
    throw;
  }
}

void RewriteIniFileKeepingText(const std::string& file, std::string text) {
  RewriteIniFile(file, text);
  const WatchedFile written = FileChangedHere(file);
  if (written.exists) gRewritten = Rewritten{file, written.version, std::move(text)};
}

}  // namespace vpm::platform
