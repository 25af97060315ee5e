// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WinPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/NativeNames.h"
#include "platform/WinePrefixes.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"
#include "runtime/Services.h"

namespace fs = std::filesystem;

namespace vpm::platform {
namespace {

struct PathState {
  std::optional<DriveTable> drives;
  std::optional<std::string> curDir;
  bool appKnown = false;  // appPath/appExeName hold the running executable's location
  std::string appPath, appExeName;
  std::optional<std::string> givenExeName;  // SetAppExeName: kept when the drive table changes
};

PathState& State() {
  static PathState state;
  return state;
}

// A native path without "." / ".." / doubled or trailing slashes ("/" stays "/").
std::string NormalNative(const std::string& native) {
  std::string s = fs::path(native).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Length of `root` when it contains `path` (both normalised), else 0.
size_t RootMatch(const std::string& root, const std::string& path) {
  if (root == "/") return 1;
  if (path.size() < root.size() || path.compare(0, root.size(), root) != 0) return 0;
  if (path.size() > root.size() && path[root.size()] != '/') return 0;
  return root.size();
}

std::string JoinNative(const std::string& folder, const std::string& name) {
  return folder.size() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool Exists(const std::string& native) {
  struct stat st;
  return lstat(native.c_str(), &st) == 0;
}

bool IsDir(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `folder` that the Windows name `winName` means: the exact native spelling when it
// exists, else the case-insensitive match (the exact Windows spelling first, then the first in
// sorted order). Empty when there is none.
std::string FindEntry(const std::string& folder, const std::string& winName) {
  std::string exact = WinNameToNative(winName);
  if (Exists(JoinNative(folder, exact))) return exact;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::vector<std::string> sameSpelling, sameNoCase;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string asWin = NativeNameToWin(name);
    if (asWin == winName)
      sameSpelling.push_back(name);
    else if (EqualsNoCase(asWin, winName))
      sameNoCase.push_back(name);
  }
  closedir(dir);
  auto& pick = sameSpelling.empty() ? sameNoCase : sameSpelling;
  if (pick.empty()) return {};
  return *std::min_element(pick.begin(), pick.end());
}

struct WinParts {
  char drive = 0;
  std::vector<std::string> names;
};

std::vector<std::string> SplitWin(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

void Apply(std::vector<std::string>& names, const std::vector<std::string>& more) {
  for (const auto& n : more) {
    if (n == ".") continue;
    if (n == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(n);
  }
}

bool HasDrive(const std::string& p) {
  return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Parses a path that is already absolute ("X:\..."), as CurDir() keeps it.
WinParts ParseAbsolute(const std::string& abs) {
  WinParts parts;
  parts.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(abs[0])));
  Apply(parts.names, SplitWin(abs.substr(2)));
  return parts;
}

std::optional<WinParts> Resolve(const std::string& winPath) {
  if (winPath.empty()) return std::nullopt;
  if (winPath.size() >= 2 && IsSeparator(winPath[0]) && IsSeparator(winPath[1])) return std::nullopt;  // UNC
  WinParts parts;
  std::string rest;
  if (HasDrive(winPath)) {
    parts.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(winPath[0])));
    rest = winPath.substr(2);
    if (rest.empty() || !IsSeparator(rest[0])) {
      WinParts cur = ParseAbsolute(CurDir());
      if (cur.drive == parts.drive) parts.names = cur.names;
    }
  } else {
    WinParts cur = ParseAbsolute(CurDir());
    parts.drive = cur.drive;
    if (!IsSeparator(winPath[0])) parts.names = cur.names;
    rest = winPath;
  }
  Apply(parts.names, SplitWin(rest));
  return parts;
}

std::string Format(const WinParts& parts) {
  std::string out{parts.drive, ':', '\\'};
  for (size_t i = 0; i < parts.names.size(); ++i) {
    if (i) out.push_back('\\');
    out += parts.names[i];
  }
  return out;
}

void LoadAppLocation() {
  PathState& s = State();
  if (s.appKnown) return;
  s.appKnown = true;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  s.appPath = ToWindows(exe.parent_path().string()).value_or("");
  s.appExeName = NativeNameToWin(exe.stem().string());
}

}  // namespace

DriveTable DriveTable::FromWinePrefix(const std::string& prefix) {
  DriveTable table;
  std::string devices = prefix + "/dosdevices";
  if (DIR* dir = opendir(devices.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      // "c:" is a drive; "d::" (a raw device) and anything else is not.
      if (!HasDrive(name) || name.size() != 2) continue;
      std::string link = devices + "/" + name;
      std::error_code ec;
      fs::path target = fs::canonical(link, ec);
      if (ec) {  // a drive whose folder is missing now: keep where it points
        fs::path to = fs::read_symlink(link, ec);
        if (ec) continue;
        target = to.is_absolute() ? to : fs::path(devices) / to;
      }
      char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      table.roots[letter] = NormalNative(target.string());
    }
    closedir(dir);
  }
  table.roots.emplace('Z', "/");
  return table;
}

namespace {
std::optional<std::string>& PrefixInUse() {
  static std::optional<std::string> prefix;
  return prefix;
}
}  // namespace

std::string WinePrefix() {
  if (PrefixInUse()) return *PrefixInUse();
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix && *prefix) return prefix;
  return UserHome() + "/.wine";
}

namespace {
uint64_t gDriveGeneration = 0;
}  // namespace

void SetWinePrefix(const std::string& native) {
  PrefixInUse() = native;
  SetDriveTable(DriveTable::FromWinePrefix(native));
}

bool WinePrefixSet() {
  return PrefixInUse().has_value();
}

void ClearWinePrefix() {
  PrefixInUse().reset();
  ++gDriveGeneration;
  State().drives.reset();
  State().appKnown = false;
}

void SetDriveTable(DriveTable table) {
  ++gDriveGeneration;
  State().drives = std::move(table);
  State().appKnown = false;  // the program's folder may map differently now
}

uint64_t DriveTableGeneration() {
  return gDriveGeneration;
}

const DriveTable& Drives() {
  PathState& s = State();
  if (!s.drives) s.drives = DriveTable::FromWinePrefix(WinePrefix());
  return *s.drives;
}

std::optional<std::string> AbsoluteWinPath(const std::string& winPath) {
  auto parts = Resolve(winPath);
  if (!parts) return std::nullopt;
  return Format(*parts);
}

bool WinPathWithin(const std::string& folder, const std::string& path) {
  auto f = AbsoluteWinPath(folder), p = AbsoluteWinPath(path);
  if (!f || !p) return false;
  std::string base = UCase(*f), full = UCase(*p);
  if (base.back() != '\\') base += '\\';
  if (full.back() != '\\') full += '\\';
  return full.compare(0, base.size(), base) == 0;
}

std::optional<std::string> ToNative(const std::string& winPath) {
  auto parts = Resolve(winPath);
  if (!parts) return std::nullopt;
  const auto& roots = Drives().roots;
  auto it = roots.find(parts->drive);
  if (it == roots.end()) return std::nullopt;
  // Most paths exist as spelled: one look at the whole path spares a folder search per component
  // (an exact spelling is what the search would choose anyway).
  std::string exact = it->second;
  for (const auto& name : parts->names) exact = JoinNative(exact, WinNameToNative(name));
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) return exact;

  std::string native = it->second;
  bool resolving = true;
  for (const auto& name : parts->names) {
    std::string entry;
    if (resolving) {
      entry = FindEntry(native, name);
      if (entry.empty()) resolving = false;  // from here on nothing exists: keep the caller's spelling
    }
    native = JoinNative(native, entry.empty() ? WinNameToNative(name) : entry);
  }
  return native;
}

std::u32string PathCharactersOutsideCodePage(const std::string& winPath, std::string* shown) {
  if (shown) *shown = winPath;
  const auto parts = Resolve(winPath);
  if (!parts) return {};
  const auto& roots = Drives().roots;
  const auto root = roots.find(parts->drive);
  if (root == roots.end()) return {};
  std::u32string outside;
  std::string spelled = std::string(1, parts->drive) + ":";
  std::string native = root->second;
  bool resolving = true;
  for (const auto& name : parts->names) {
    std::string entry;
    if (resolving) {
      entry = FindEntry(native, name);
      if (entry.empty()) resolving = false;
    }
    const std::string nativeName = entry.empty() ? WinNameToNative(name) : entry;
    std::string inCodePage;
    for (char32_t c : OutsideCodePage(nativeName, &inCodePage))
      if (outside.find(c) == std::u32string::npos) outside.push_back(c);
    spelled += "\\" + inCodePage;
    native = JoinNative(native, nativeName);
  }
  if (shown && !outside.empty()) *shown = spelled;
  return outside;
}

std::optional<std::string> TypedPathToWindows(const std::string& typed) {
  if (!typed.empty() && typed[0] == '/') return ToWindows(typed);
  const bool drivePath = typed.size() >= 3 && std::isalpha(static_cast<unsigned char>(typed[0])) && typed[1] == ':' &&
                         (typed[2] == '\\' || typed[2] == '/');
  return drivePath ? AbsoluteWinPath(typed) : std::nullopt;
}

std::optional<std::string> ToWindows(const std::string& nativePath) {
  if (nativePath.empty() || nativePath[0] != '/') return std::nullopt;
  std::vector<std::string> candidates{NormalNative(nativePath)};
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(nativePath, ec);
  if (!ec) candidates.push_back(NormalNative(canonical.string()));
  size_t bestLen = 0;
  char bestDrive = 0;
  std::string bestPath;
  for (const auto& path : candidates) {
    for (const auto& [letter, root] : Drives().roots) {
      size_t len = RootMatch(root, path);
      if (len > bestLen) bestLen = len, bestDrive = letter, bestPath = path;
    }
  }
  if (!bestDrive) return std::nullopt;
  WinParts parts;
  parts.drive = bestDrive;
  std::string rootOfBest = Drives().roots.at(bestDrive);
  std::string rest = rootOfBest == "/" ? bestPath : bestPath.substr(rootOfBest.size());
  for (const auto& n : SplitWin(rest)) parts.names.push_back(NativeNameToWin(n));
  return Format(parts);
}

std::string JoinWinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  size_t end = folder.size();
  while (end > 0 && IsSeparator(folder[end - 1])) --end;
  size_t start = 0;
  while (start < name.size() && IsSeparator(name[start])) ++start;
  return folder.substr(0, end) + "\\" + name.substr(start);
}

std::string CurDir() {
  PathState& s = State();
  if (!s.curDir) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    std::optional<std::string> win = ec ? std::nullopt : ToWindows(cwd.string());
    // A working folder outside every drive: start at the first drive's root.
    char drive = Drives().roots.empty() ? 'C' : Drives().roots.begin()->first;
    s.curDir = win ? *win : std::string{drive, ':', '\\'};
  }
  return *s.curDir;
}

void ChDir(const std::string& winPath) {
  auto abs = AbsoluteWinPath(winPath);
  auto native = abs ? ToNative(*abs) : std::nullopt;
  if (!native || !IsDir(*native)) throw RuntimeError(kErrPathNotFound);
  State().curDir = *abs;
}

std::string AppPath() {
  if (const auto& given = CurrentServices().appLocation) return given->folder;
  LoadAppLocation();
  return State().appPath;
}

std::string AppExeName() {
  if (const auto& given = CurrentServices().appLocation) return given->exeName;
  if (const auto& given = State().givenExeName) return *given;
  LoadAppLocation();
  return State().appExeName;
}

void SetAppExeName(const std::string& name) {
  if (name.empty())
    State().givenExeName.reset();
  else
    State().givenExeName = name;
}

}  // namespace vpm::platform
