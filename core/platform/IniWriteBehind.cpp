#include "platform/IniWriteBehind.h"

#include <cstdlib>
#include <new>
#include <optional>

#include "platform/BackupReplace.h"
#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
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

std::string SectionKey(const std::string& section) {
  return UCase("[" + Trim(section) + "]");
}

// The text of the last path component, for deciding whether two spellings may name one file.
std::string_view LastComponent(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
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
// caller's key text, new keys join the end of their section, new sections go to the end.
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
  std::vector<std::string> trimmedNames(S.Writes.size());
  for (size_t i = 0; i < S.Writes.size(); ++i) trimmedNames[i] = Trim(S.Writes[i].name);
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
  const std::vector<size_t>* current = nullptr;  // entries of the section being copied
  auto writeRest = [&](const std::vector<size_t>* entries) {
    if (entries)
      for (size_t i : *entries)
        if (!done[i]) writeEntry(i);
  };
  std::string probe;  // reused: looking a header up allocates nothing once it has grown
  auto entriesOf = [&](std::string_view name) -> const std::vector<size_t>* {
    probe.assign(name);
    auto it = S.Sections.find(probe);
    return it == S.Sections.end() ? nullptr : &it->second;
  };
  ForEachIniLine(text, [&](std::string_view line) {
    if (!line.empty() && line[0] == ';') {
      // a comment: copied as it stands
    } else if (IsIniHeaderLine(line)) {
      writeRest(current);  // new keys join the end of their section
      const std::string_view trimmed = TrimBlanks(line);
      // Collected sections are named "[" & name & "]": only a header ending in "]" can match.
      current = trimmed.back() == ']' ? entriesOf(trimmed.substr(1, trimmed.size() - 2)) : nullptr;
    } else if (current && line.find('=') != std::string_view::npos) {
      const std::string_view name = TrimBlanks(IniField(line, 0));
      for (size_t i : *current)
        if (!done[i] && EqualsNoCase(name, trimmedNames[i])) {
          writeEntry(i);  // a changed key keeps its place and takes the caller's key text
          return;
        }
    }
    out.append(line);
    out += kIniLineEnd;
  });
  writeRest(current);
  for (size_t i = 0; i < S.Writes.size(); ++i) {
    if (done[i]) continue;
    out += "[" + Trim(S.Writes[i].section) + "]" + kIniLineEnd;  // a new section at the end
    writeRest(entriesOf(TrimBlanks(S.Writes[i].section)));
  }
  if (Unchanged(text, out) && FileExists(file)) {
    if (knownVersion != 0) gRewritten = Rewritten{file, knownVersion, std::move(text)};  // still the file's text
    return;
  }
  RewriteIniFile(file, out);
  const WatchedFile written = FileChangedHere(file);
  if (written.exists) gRewritten = Rewritten{file, written.version, std::move(out)};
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
  std::string pendingKey = SectionKey(section) + "#!#" + UCase(Trim(key));
  auto [it, added] = S.Index.emplace(pendingKey, S.Writes.size());
  if (added) {
    S.Sections[Trim(section)].push_back(S.Writes.size());
    S.Writes.push_back({std::move(pendingKey), section, key, value});
  } else {
    PendingIniEntry& e = S.Writes[it->second];  // the last value written wins
    e.section = section;
    e.name = key;
    e.value = value;
  }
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
  S.Index.clear();
  S.Sections.clear();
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
  WriteFileAtomic(temp, text);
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

}  // namespace vpm::platform
