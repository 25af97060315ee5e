#include "platform/Profile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "platform/ProfileText.h"
#include "platform/WinPath.h"
#include "platform/WindowsFolder.h"
#include "runtime/RuntimeError.h"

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

// The parsed text of a file as it is on disk now; nullptr when it is missing or unreadable.
std::shared_ptr<const ProfileText> Load(std::string_view path) {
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
  WatchedFile now;
  now.exists = version != 0;
  now.version = version;
  auto text = LoadAt(PathOf(file.c_str()).view, now);
  return GetString(text.get(), section, key, defaultValue, buffer, size);
}

int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  if (!section) {
    if (!key && !value) {
      if (file)
        Forget(PathOf(file).view);
      else
        gCache.clear();
    }
    return 0;
  }
  if (!file || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return 0;
  if (key && value && !IsWritableKey(key)) return 0;
  const std::string path = ProfilePath(file);
  try {
    const bool exists = CheckFile(path).exists;
    std::shared_ptr<const ProfileText> text = exists ? Load(path) : std::make_shared<const ProfileText>("");
    if (!text) return 0;  // there, but unreadable
    std::optional<std::string> changed = !key     ? text->DeleteSection(section)
                                         : !value ? text->DeleteKey(section, key)
                                                  : text->SetString(section, key, value);
    if (!changed) return 1;
    if (exists && (GetAttr(path) & kAttrReadOnly)) return 0;
    // Replaced whole through a rename, without a flush to disk per key: a run of key writes
    // (a Sound INI file made from a scene) would otherwise wait on the disk thousands of times.
    WriteFileAtomic(path, *changed, /*sync=*/false);
    // The events of this write are not a change made by anyone else: the text stays cached.
    Remember(path, FileChangedHere(path).version, std::make_shared<const ProfileText>(std::move(*changed)));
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

void ClearProfileCache() {
  gCache.clear();
}

size_t ProfileParseCount() {
  return gParses;
}

}  // namespace vpm::platform
