// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Faults.h"
#include "platform/NativeFile.h"
#include "platform/RegText.h"
#include "platform/StaleTemporaries.h"
#include "platform/WinPath.h"
#include "platform/WineRegText.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace fs = std::filesystem;

namespace vpm::platform {
namespace {

// Windows status codes the store answers with.
constexpr long kOk = 0;
constexpr long kPathNotFound = 3;
constexpr long kAccessDenied = 5;
constexpr long kWriteFault = 29;
constexpr long kInvalidParameter = 87;
constexpr long kDiskFull = 112;

constexpr const char* kUserHive = "HKEY_CURRENT_USER";
constexpr const char* kMachineHive = "HKEY_LOCAL_MACHINE";
// Larger files are not registry files of ours: read as damaged rather than loaded whole.
constexpr off_t kMaxFileSize = 64 << 20;
// A temporary of a save in progress is written to all the time; one untouched for this long
// belongs to a save that died.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

enum class FileState { Missing, Ok, Damaged };

// Size, inode and nanosecond modification time; "missing" when there is no file.
std::string Identity(const std::string& native, struct stat& st, int& err) {
  if (stat(native.c_str(), &st) != 0) {
    err = errno;
    return err == ENOENT || err == ENOTDIR ? "missing" : "error";
  }
  err = 0;
  return std::to_string(st.st_size) + ":" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// Reads a whole native file; nullopt when it cannot be read or is too large to be ours.
std::optional<std::string> ReadSmallFile(const std::string& native, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) return std::nullopt;
  std::ifstream in(native, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

template <typename Doc>
struct Cached {
  std::string identity;
  FileState state = FileState::Missing;
  Doc doc;
};

std::map<std::string, Cached<RegDocument>>& RegCache() {
  static std::map<std::string, Cached<RegDocument>> cache;
  return cache;
}

std::map<std::string, Cached<WineRegistry>>& WineCache() {
  static std::map<std::string, Cached<WineRegistry>> cache;
  return cache;
}

// Loads (or takes from the cache while the file is unchanged) a file, parsed by `parse`.
template <typename Doc, typename Parse>
const Cached<Doc>& Load(std::map<std::string, Cached<Doc>>& cache, const std::string& native, Parse parse) {
  struct stat st;
  int err = 0;
  std::string identity = Identity(native, st, err);
  auto& entry = cache[native];
  if (entry.identity == identity && !identity.empty()) return entry;
  entry = Cached<Doc>{};
  entry.identity = identity;
  if (identity == "missing") return entry;
  entry.state = FileState::Damaged;
  if (err) return entry;
  auto bytes = ReadSmallFile(native, st);
  if (!bytes) return entry;
  auto doc = parse(*bytes);
  if (!doc) return entry;
  entry.doc = std::move(*doc);
  entry.state = FileState::Ok;
  return entry;
}

const Cached<RegDocument>& LoadReg(const std::string& native) {
  return Load(RegCache(), native, ParseRegText);
}

// A key as the store keeps it: no leading or trailing "\"; nullopt for an empty component.
std::optional<std::string> NormalKey(const std::string& key) {
  size_t b = key.find_first_not_of('\\');
  if (b == std::string::npos) return std::string();
  size_t e = key.find_last_not_of('\\');
  std::string k = key.substr(b, e - b + 1);
  if (k.find("\\\\") != std::string::npos) return std::nullopt;
  return k;
}

std::string FullPath(const char* hive, const std::string& key) {
  return key.empty() ? std::string(hive) : std::string(hive) + "\\" + key;
}

// Writes the user file whole; when `before` is given and the document formats to it, nothing
// changed and the file is left as it is (setting a value to what it holds, as each opening of a
// project does with the folder it was opened from, would otherwise rewrite and flush the file).
// Returns a Windows status.
long SaveUser(const RegDocument& doc, const std::string* before = nullptr) {
  std::string native = UserRegistryFile();
  // What a killed save left goes (its temporary is a whole copy of the user file); one that is
  // being written now is fresh and stays. The folder holds a few files: a look costs little.
  RemoveStaleNativeTemporaries(ConfigFolder(), kStaleTemporaryAge);
  try {
    CheckFault(FileOp::Write, ToWindows(native).value_or(native));
    std::error_code ec;
    fs::create_directories(ConfigFolder(), ec);
    if (ec) return kPathNotFound;
    struct stat st;
    if (stat(native.c_str(), &st) == 0 && (st.st_mode & 0222) == 0) return kAccessDenied;  // made read-only
    std::string text = FormatRegText(doc);
    if (before && text == *before) return kOk;
    ReplaceNativeFile(native, text);
  } catch (const RuntimeError& e) {
    return e.number() == kErrDiskFull ? kDiskFull : e.number() == kErrPermissionDenied ? kAccessDenied : kWriteFault;
  }
  RegCache().erase(native);  // read again (and cached by its new identity) on next use
  return kOk;
}

// Checks a write: the user hive only, a well-formed key and a file we may replace.
long PrepareWrite(Hive hive, const std::string& key, std::string& full, RegDocument& doc) {
  if (hive != Hive::HKCU) return kAccessDenied;
  auto k = NormalKey(key);
  if (!k) return kInvalidParameter;
  const std::string userFile = UserRegistryFile();
  const auto& user = LoadReg(userFile);
  // A damaged or unreadable file is kept as it is: writing would replace it with less.
  if (user.state == FileState::Damaged) return kAccessDenied;
  full = FullPath(kUserHive, *k);
  doc = user.doc;
  return kOk;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

}  // namespace

std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : HomeFolder() + "/.config";
  return base + "/Velloran Project Manager";
}

std::string UserRegistryFile() {
  return ConfigFolder() + "/user.reg";
}
std::string MachineRegistryFile() {
  return ConfigFolder() + "/machine.reg";
}

std::string RegGetString(Hive hive, const std::string& key, const std::string& valueName) {
  auto k = NormalKey(key);
  if (!k) return "";
  if (hive == Hive::HKCU) {
    const std::string userFile = UserRegistryFile();
    const auto& user = LoadReg(userFile);
    if (user.state != FileState::Ok) return "";
    return user.doc.Get(FullPath(kUserHive, *k), valueName).value_or("");
  }
  const std::string machineFile = MachineRegistryFile();
  const auto& machine = LoadReg(machineFile);
  if (machine.state == FileState::Ok) {
    if (auto v = machine.doc.Get(FullPath(kMachineHive, *k), valueName)) return *v;
  }
  const std::string wineFile = WinePrefix() + "/system.reg";
  const auto& wine = Load(WineCache(), wineFile, ParseWineRegistry);
  if (wine.state != FileState::Ok) return "";
  // In a 64-bit prefix the keys of 32-bit programs (the game, the editor) are redirected.
  if (wine.doc.win64 && k->size() > 9 && EqualsNoCase(k->substr(0, 9), "Software\\")) {
    if (auto v = wine.doc.Get("Software\\Wow6432Node\\" + k->substr(9), valueName)) return *v;
  }
  return wine.doc.Get(*k, valueName).value_or("");
}

long RegCreateKey(Hive hive, const std::string& key, bool& existed) {
  existed = false;
  std::string full;
  RegDocument doc;
  if (long status = PrepareWrite(hive, key, full, doc)) return status;
  if (full == kUserHive || doc.KeyExists(full)) {
    existed = true;
    return kOk;
  }
  doc.AddKey(full);
  return SaveUser(doc);
}

long RegSetString(Hive hive, const std::string& key, const std::string& valueName, const std::string& data) {
  std::string full;
  RegDocument doc;
  if (long status = PrepareWrite(hive, key, full, doc)) return status;
  const std::string before = FormatRegText(doc);
  doc.SetString(full, valueName, data);
  return SaveUser(doc, &before);
}

bool RegUserFileDamaged() { return LoadReg(UserRegistryFile()).state == FileState::Damaged; }

void RegReload() {
  RegCache().clear();
  WineCache().clear();
}

}  // namespace vpm::platform
