// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Profile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "platform/ProfileText.h"
#include "platform/WinPath.h"
#include "platform/WindowsFolder.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "runtime/Services.h"

namespace vpm::platform {
namespace {

// The few files read last, each with the version (FileWatch.h) it had when read.
struct CacheEntry {
  std::string path;
  uint64_t version = 0;
  std::shared_ptr<const ProfileText> text;
};
constexpr size_t kCacheFiles = 8;
std::vector<CacheEntry> gCache;  // most recently used last
size_t gParses = 0;

void Forget(std::string_view path) {
  gCache.erase(std::remove_if(gCache.begin(), gCache.end(), [&](const CacheEntry& e) { return e.path == path; }),
               gCache.end());
}

void Remember(std::string_view path, uint64_t version, std::shared_ptr<const ProfileText> text) {
  Forget(path);
  if (version == 0) return;
  if (gCache.size() >= kCacheFiles) gCache.erase(gCache.begin());
  gCache.push_back({std::string(path), version, std::move(text)});
}

// The parsed text of a file in the state `now` its check has just given; nullptr when it is
// missing or unreadable.
std::shared_ptr<const ProfileText> LoadAt(std::string_view path, const WatchedFile& now) {
  if (!now.exists) {
    Forget(path);
    return nullptr;
  }
  if (!gCache.empty() && gCache.back().version == now.version && gCache.back().path == path) return gCache.back().text;
  for (auto it = gCache.begin(); it != gCache.end(); ++it)
    if (it->version == now.version && it->path == path) {
      std::rotate(it, it + 1, gCache.end());
      return gCache.back().text;
    }
  std::string bytes;
  try {
    bytes = ReadFile(std::string(path));
  } catch (const RuntimeError&) {
    Forget(path);
    return nullptr;
  }
  auto text = std::make_shared<const ProfileText>(std::move(bytes));
  ++gParses;
  // The version was taken before reading: a change during the read makes the next call read again.
  Remember(path, now.version, text);
  return text;
}

// A file whose writes are being collected (BeginProfileWrites).
struct Collected {
  std::string path;
  int depth = 0;
  std::shared_ptr<ProfileText> text;   ///< the file's text for this process; null: the file on disk
  std::optional<RuntimeError> failed;  ///< a write-out a file operation asked for failed
  /// The file was found writable since the last write-out: a file made read-only meanwhile
  /// fails the write-out, which is reported.
  bool writable = false;
};
std::vector<Collected> gCollected;
bool gWritingOut = false;  // the write-out's own file operations must not write out again
size_t gWrites = 0;

Collected* CollectedAt(std::string_view path) {
  for (Collected& c : gCollected)
    if (c.path == path) return &c;
  return nullptr;
}

// The text of the last path component, for deciding whether two spellings may name one file.
std::string_view LastComponent(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Writes the text of a file whole through a temporary file and a rename and keeps it cached:
// the events of this write are not a change made by anyone else. A key written on its own is not
// flushed to the disk (a run of key writes would otherwise wait on the disk thousands of times);
// the one write-out of collected writes is.
void WriteWhole(const std::string& path, std::shared_ptr<const ProfileText> text, bool sync) {
  try {
    WriteFileAtomic(path, text->Bytes(), sync);
  } catch (const RuntimeError&) {
    Forget(path);
    FileChangedHere(path);  // a failed replacement may still have changed the file
    throw;
  }
  ++gWrites;
  Remember(path, FileChangedHere(path).version, std::move(text));
}

// Writes out the collected text of c; throws RuntimeError and keeps the text when it fails.
void WriteOut(Collected& c) {
  if (!c.text) return;
  struct WritingOut {
    bool previous = gWritingOut;
    WritingOut() { gWritingOut = true; }
    ~WritingOut() { gWritingOut = previous; }
  } writingOut;
  WriteWhole(c.path, c.text, /*sync=*/true);
  c.text.reset();
  c.writable = false;
}

// A write-out asked for by a file operation: a failure is kept for the collection's owner.
void WriteOutQuietly(Collected& c) {
  try {
    WriteOut(c);
  } catch (const RuntimeError& e) {
    if (!c.failed) c.failed = e;
  }
}

// The last resort for text still collected when the process ends through exit(): the windows
// are gone by then, so a failure goes to standard error.
void WriteOutAtExit() {
  ScopedServices quiet;
  quiet->messenger = nullptr;
  for (Collected& c : gCollected) {
    try {
      WriteOut(c);
    } catch (const RuntimeError& e) {
      MsgBox("Unexpected error in WriteINIString for file: " + c.path + "  \n" + e.description() + " (" +
             Str(e.number()) + ")");
    }
  }
}

// The parsed text of a file as this process has it: collected text first, then the file as it
// is on disk now; nullptr when it is missing or unreadable.
std::shared_ptr<const ProfileText> Load(std::string_view path) {
  if (!gCollected.empty()) {
    if (const Collected* c = CollectedAt(path); c && c->text) return c->text;
    if (!gWritingOut) WriteOutProfileWritesFor(std::string(path));  // another spelling of a collected file
  }
  return LoadAt(path, CheckFile(path));
}

// The file a profile call works on, without copying a path that names its folder.
struct PathOf {
  explicit PathOf(const char* file) : view(file) {
    if (view.find_first_of("\\/:") == std::string_view::npos) {
      joined = ProfilePath(file);
      view = joined;
    }
  }
  std::string joined;
  std::string_view view;
};

uint32_t CopyValue(char* buffer, uint32_t size, std::string_view value) {
  if (size == 0) return 0;
  const auto n = static_cast<uint32_t>(std::min<size_t>(value.size(), size - 1));
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return n;
}

uint32_t CopyDefault(char* buffer, uint32_t size, const char* defaultValue) {
  std::string d = defaultValue ? defaultValue : "";
  while (!d.empty() && IsProfileBlank(d.back())) d.pop_back();
  return CopyValue(buffer, size, d);
}

// A NUL-separated list with its final NUL. An empty list is `emptyNuls` NULs and 0. A list that
// does not fit (an exact fit included) is cut to size - 2 characters and two NULs.
uint32_t CopyList(char* buffer, uint32_t size, const std::vector<std::string>& items, uint32_t emptyNuls) {
  if (size == 0) return 0;
  if (items.empty()) {
    std::memset(buffer, 0, std::min(size, emptyNuls));
    return 0;
  }
  std::string list;
  for (const auto& item : items) {
    list += item;
    list += '\0';
  }
  list += '\0';
  if (list.size() < size) {
    std::memcpy(buffer, list.data(), list.size());
    return static_cast<uint32_t>(list.size() - 1);
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

bool HasLineBreak(const char* s) {
  return s && std::strpbrk(s, "\r\n") != nullptr;
}

// A key that reads back as itself: not empty, no "=", and not a line that would read as a header.
bool IsWritableKey(const char* key) {
  std::string_view k = ProfileTrim(key);
  if (k.empty() || k.find('=') != std::string_view::npos) return false;
  return !(k[0] == '[' && k.find(']') != std::string_view::npos);
}

}  // namespace

std::string ProfilePath(const std::string& file) {
  if (file.find_first_of("\\/:") != std::string::npos) return file;
  return JoinWinPath(WindowsFolder(), file);
}

namespace {

uint32_t GetString(const ProfileText* text, const char* section, const char* key, const char* defaultValue,
                   char* buffer, uint32_t size) {
  if (!section) return CopyList(buffer, size, text ? text->SectionNames() : std::vector<std::string>{}, 1);
  if (!key) {
    std::vector<std::string> names = text ? text->KeyNames(section) : std::vector<std::string>{};
    if (!names.empty()) return CopyList(buffer, size, names, 1);
    return CopyDefault(buffer, size, defaultValue);
  }
  if (text)
    if (auto value = text->Value(section, key)) return CopyValue(buffer, size, *value);
  return CopyDefault(buffer, size, defaultValue);
}

}  // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                  uint32_t size, const char* file) {
  if (!buffer) return 0;
  auto text = file ? Load(PathOf(file).view) : nullptr;
  return GetString(text.get(), section, key, defaultValue, buffer, size);
}

uint32_t GetPrivateProfileStringAt(const char* section, const char* key, const char* defaultValue, char* buffer,
                                   uint32_t size, const std::string& file, uint64_t version) {
  if (!buffer) return 0;
  if (!gCollected.empty()) return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file.c_str());
  WatchedFile now;
  now.exists = version != 0;
  now.version = version;
  auto text = LoadAt(PathOf(file.c_str()).view, now);
  return GetString(text.get(), section, key, defaultValue, buffer, size);
}

int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  if (!section) {
    if (!key && !value) {
      // The next read sees the file as it is on disk: collected text reaches it first.
      if (file) {
        WriteOutProfileWritesFor(std::string(PathOf(file).view));
        Forget(PathOf(file).view);
      } else {
        WriteOutAllProfileWrites();
        gCache.clear();
      }
    }
    return 0;
  }
  if (!file || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return 0;
  if (key && value && !IsWritableKey(key)) return 0;
  const std::string path = ProfilePath(file);
  Collected* collected = gCollected.empty() ? nullptr : CollectedAt(path);
  try {
    const bool exists = (collected && collected->text) || CheckFile(path).exists;
    std::shared_ptr<const ProfileText> text = exists ? Load(path) : std::make_shared<const ProfileText>("");
    if (!text) return 0;  // there, but unreadable
    std::optional<ProfileText::Splice> edit = !key     ? text->DeleteSectionSplice(section)
                                              : !value ? text->DeleteKeySplice(section, key)
                                                       : text->SetStringSplice(section, key, value);
    if (!edit) return 1;
    if (exists && !(collected && collected->writable) && (GetAttr(path) & kAttrReadOnly)) return 0;
    if (collected && exists) {
      collected->writable = true;
      // Written out when the collection is: the file on disk keeps its text until then. The
      // last resort at exit is registered after the file layer's own state is made, so that it
      // runs before that state is gone.
      static const bool registered = (std::atexit(WriteOutAtExit), true);
      (void)registered;
      Forget(path);
      // The next text takes over the lines of the one before, whole when nobody else holds it.
      std::shared_ptr<ProfileText> own = std::move(collected->text);
      if (own) text.reset();
      const ProfileText& base = own ? *own : *text;
      collected->text = own && own.use_count() == 1
                            ? std::make_shared<ProfileText>(std::move(*own), *edit)
                            : std::make_shared<ProfileText>(base, base.Spliced(*edit), edit->at);
      return 1;
    }
    WriteWhole(path, std::make_shared<const ProfileText>(text->Spliced(*edit)), /*sync=*/false);
    return 1;
  } catch (const RuntimeError&) {
    Forget(path);
    FileChangedHere(path);  // a failed replacement may still have changed the file
    return 0;
  }
}

uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, uint32_t size, const char* file) {
  if (!buffer) return 0;
  auto text = (file && section) ? Load(PathOf(file).view) : nullptr;
  return CopyList(buffer, size, text ? text->SectionLines(section) : std::vector<std::string>{}, 2);
}

std::vector<std::vector<std::string>> GetProfileSections(const std::string& section, const std::string& file) {
  auto text = Load(PathOf(file.c_str()).view);
  return text ? text->EachSectionLines(section) : std::vector<std::vector<std::string>>{};
}

uint32_t GetPrivateProfileSectionNamesA(char* buffer, uint32_t size, const char* file) {
  if (!buffer) return 0;
  auto text = file ? Load(PathOf(file).view) : nullptr;
  return CopyList(buffer, size, text ? text->SectionNames() : std::vector<std::string>{}, 1);
}

std::shared_ptr<const std::string> ProfileFileText(const std::string& file) {
  auto text = Load(PathOf(file.c_str()).view);
  if (!text) return nullptr;
  return std::shared_ptr<const std::string>(text, &text->Bytes());
}

void BeginProfileWrites(const std::string& file) {
  if (Collected* c = CollectedAt(file)) {
    ++c->depth;
    return;
  }
  gCollected.push_back({file, 1, nullptr, std::nullopt, false});
}

void EndProfileWrites(const std::string& file) {
  auto it = std::find_if(gCollected.begin(), gCollected.end(), [&](const Collected& c) { return c.path == file; });
  if (it == gCollected.end() || --it->depth > 0) return;
  if (it->text) Forget(file);  // not written: the cache must not hold what the file does not
  gCollected.erase(it);
}

std::shared_ptr<const std::string> CollectedProfileText(const std::string& file) {
  const Collected* c = gCollected.empty() ? nullptr : CollectedAt(file);
  if (!c || !c->text) return nullptr;
  return std::shared_ptr<const std::string>(c->text, &c->text->Bytes());
}

void WriteOutProfileWrites(const std::string& file) {
  Collected* c = CollectedAt(file);
  if (!c) return;
  WriteOut(*c);
  if (c->failed) {
    const RuntimeError e = *c->failed;
    c->failed.reset();
    throw e;
  }
}

void DiscardProfileWrites(const std::string& file) {
  if (Collected* c = CollectedAt(file)) {
    if (c->text) Forget(file);
    c->text.reset();
    c->failed.reset();
  }
}

bool WriteOutProfileWritesFor(const std::string& winPath) {
  if (gWritingOut || gCollected.empty()) return false;
  bool wrote = false;
  for (Collected& c : gCollected)
    if (c.text && EqualsNoCase(LastComponent(c.path), LastComponent(winPath))) {
      WriteOutQuietly(c);
      wrote = true;
    }
  return wrote;
}

void WriteOutAllProfileWrites() {
  if (gWritingOut) return;
  for (Collected& c : gCollected) WriteOutQuietly(c);
}

void ClearProfileCache() {
  WriteOutAllProfileWrites();
  gCache.clear();
}

size_t ProfileParseCount() {
  return gParses;
}

size_t ProfileWriteCount() {
  return gWrites;
}

}  // namespace vpm::platform
