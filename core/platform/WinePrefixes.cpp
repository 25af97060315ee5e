// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WinePrefixes.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "platform/WineRegText.h"

extern char** environ;

namespace fs = std::filesystem;

namespace vpm::platform {
namespace {

constexpr const char* kSettingsKey = "Software\\Velloran Project Manager\\Wine";
constexpr const char* kCommandsKey = "Software\\Velloran Project Manager\\Wine\\Commands";
constexpr const char* kRootPathValue = "HardDriveRootPath";
// A system.reg larger than this is not read (a fresh prefix's is 1 to 3 MB).
constexpr off_t kMaxRegistrySize = off_t{1} << 30;
// A front end's configuration file larger than this is not one we read.
constexpr off_t kMaxConfigSize = 1 << 20;

std::string& CommandInUse() {
  static std::string command;
  return command;
}

bool IsDirectory(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutableFile(const std::string& native) {
  return IsRegularFile(native) && access(native.c_str(), X_OK) == 0;
}

// The sub-folders of a folder (links to folders included), sorted by name.
std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> out;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return out;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
    std::string path = folder + "/" + name;
    if (IsDirectory(path)) out.push_back(path);
  }
  closedir(dir);
  std::sort(out.begin(), out.end());
  return out;
}

std::string Canonical(const std::string& native) {
  std::error_code ec;
  fs::path p = fs::canonical(native, ec);
  return ec ? std::string() : p.string();
}

bool Inside(const std::string& root, const std::string& path) {
  if (root.empty() || path.empty()) return false;
  if (root == "/") return true;
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::string Unquote(std::string v) {
  v = Trim(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

// The lines of a small text file; none when it is missing, not a file or too large.
std::vector<std::string> SmallFileLines(const std::string& native) {
  std::vector<std::string> lines;
  struct stat st;
  if (stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxConfigSize) return lines;
  std::ifstream in(native, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A runner or version name from a front end's configuration, used as one folder name: nothing
// that could lead elsewhere ("", ".", "..", a "/").
bool PlainFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// --- Reading system.reg: only the game's and the editor's keys -------------------------------

// The four keys looked for, as Wine writes them in system.reg (each "\" doubled), relative to
// HKLM. In a 64-bit prefix the 32-bit game and editor are under Software\Wow6432Node.
struct TargetKeys {
  std::vector<std::string> escaped;  // game, editor, game (Wow6432Node), editor (Wow6432Node)
};

std::string Escaped(const std::string& key) {
  std::string out;
  for (char c : key) {
    out += c;
    if (c == '\\') out += '\\';
  }
  return out;
}

std::string Wow(const std::string& key) {
  return "Software\\Wow6432Node\\" + key.substr(9);
}

const TargetKeys& Targets() {
  static const TargetKeys t{{Escaped(kGameRegistryKey), Escaped(kEditorRegistryKey), Escaped(Wow(kGameRegistryKey)),
                             Escaped(Wow(kEditorRegistryKey))}};
  return t;
}

bool EqualNoCase(const char* a, size_t n, const std::string& b) {
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Whether a key (escaped, as in the file, up to its "]") surely comes after `last` in Wine's order of keys:
// subkeys sorted by name without regard to case, depth first, so a key path compares component
// by component, a shorter name first. Any doubt (a character whose order depends on how case is
// folded, an escape, a byte outside ASCII) answers false, so the file is read on.
bool SurelyAfter(const char* k, size_t n, const std::string& last) {
  const char* close = static_cast<const char*>(std::memchr(k, ']', n));  // the name's end, or an escaped "]"
  if (close) n = static_cast<size_t>(close - k);
  size_t i = 0, j = 0;
  auto unsure = [](unsigned char c) { return c >= 0x80 || (c >= '[' && c <= '`'); };
  while (i < n && j < last.size()) {
    const bool keySep = k[i] == '\\' && i + 1 < n && k[i + 1] == '\\';
    const bool lastSep = last[j] == '\\';  // the targets have no other backslashes
    if (keySep && lastSep) {
      i += 2;
      j += 2;
      continue;
    }
    if (k[i] == '\\' && !keySep) return false;  // an escape in a name
    if (keySep) return false;                   // the key's name is shorter: it comes first
    if (lastSep) return true;                   // the target's name is shorter: the key comes after
    const unsigned char a = static_cast<unsigned char>(k[i]), b = static_cast<unsigned char>(last[j]);
    const int ua = std::toupper(a), ub = std::toupper(b);
    if (ua != ub) return unsure(a) || unsure(b) ? false : ua > ub;
    ++i;
    ++j;
  }
  return j == last.size() && i < n;  // below the target, or a longer name: after it
}

// --- Front ends ---------------------------------------------------------------------------------

struct Searcher {
  std::string home;      // as given
  std::string homeReal;  // canonical
  std::vector<std::string> allowedRoots;
  std::set<std::string> seen;
  WinePrefixSearch result;
  std::optional<std::map<std::string, std::string>> lutris;  // canonical prefix -> Wine version

  std::string Tilde(const std::string& path) const {
    return Inside(home, path) ? "~" + path.substr(home.size()) : path;
  }

  bool Allowed(const std::string& real) const {
    for (const auto& r : allowedRoots)
      if (Inside(r, real)) return true;
    return false;
  }

  // A Wine build of a front end, given as a path: used only when it is an executable file in
  // the home (or in a folder the search was allowed to look in).
  std::string CommandIfThere(const std::string& native) const {
    std::string real = Canonical(native);
    return !real.empty() && Allowed(real) && IsExecutableFile(real) ? native : std::string();
  }

  void Consider(const std::string& path, const std::string& frontEnd,
                const std::function<std::string(const std::string&)>& command = {}) {
    std::string real = Canonical(path);
    if (real.empty() || !Allowed(real)) return;  // a link out of the home, or gone
    if (!seen.insert(real).second) return;
    if (!IsWinePrefix(real)) return;
    WinePrefixInfo info = ReadWinePrefix(real);
    if (info.gameFolder.empty()) return;
    info.frontEnd = frontEnd;
    if (command) info.wineCommand = command(real);
    result.found.push_back(std::move(info));
  }

  void EachSub(const std::string& folder, const std::string& frontEnd,
               const std::function<std::string(const std::string&)>& command = {}) {
    result.lookedIn.push_back(Tilde(folder) + "/*");
    std::string real = Canonical(folder);
    if (real.empty() || !Allowed(real)) return;
    for (const auto& sub : SubFolders(folder)) Consider(sub, frontEnd, command);
  }

  // Lutris keeps one YAML file per game in ~/.config/lutris/games; its "game:" section names the
  // game's "prefix:" and its "wine:" section the runner "version:", which Lutris installs in
  // ~/.local/share/lutris/runners/wine/<version>. Lutris installs games in ~/Games/<game> by
  // default, one prefix each.
  const std::map<std::string, std::string>& LutrisGames() {
    if (lutris) return *lutris;
    lutris.emplace();
    for (const auto& file : SmallFolderFiles(home + "/.config/lutris/games")) {
      std::string section, prefix, version;
      for (const auto& line : SmallFileLines(file)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] != ' ' && line[0] != '\t') {
          section = Trim(line.substr(0, line.find(':')));
          continue;
        }
        std::string t = Trim(line);
        size_t colon = t.find(':');
        if (colon == std::string::npos) continue;
        std::string key = t.substr(0, colon), value = Unquote(t.substr(colon + 1));
        if (section == "game" && key == "prefix") prefix = value;
        if (section == "wine" && key == "version") version = value;
      }
      if (prefix.empty()) continue;
      if (prefix[0] == '~') prefix = home + prefix.substr(1);
      std::string real = Canonical(prefix);
      if (!real.empty()) (*lutris)[real] = version;
    }
    return *lutris;
  }

  static std::vector<std::string> SmallFolderFiles(const std::string& folder) {
    std::vector<std::string> out;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".yml") == 0) out.push_back(folder + "/" + name);
    }
    closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
  }

  void GamesFolder() {
    const std::string games = home + "/Games";
    result.lookedIn.push_back("~/Games/*");
    std::string real = Canonical(games);
    if (real.empty() || !Allowed(real)) return;
    for (const auto& sub : SubFolders(games)) {
      std::string subReal = Canonical(sub);
      const auto& known = LutrisGames();
      auto it = known.find(subReal);
      if (it == known.end()) {
        Consider(sub, "");
        continue;
      }
      const std::string version = it->second;
      Consider(sub, "Lutris", [this, version](const std::string&) {
        if (!PlainFolderName(version)) return std::string();
        return CommandIfThere(home + "/.local/share/lutris/runners/wine/" + version + "/bin/wine");
      });
    }
  }

  // Bottles keeps each bottle, a prefix of its own, in <data>/bottles/bottles/<bottle>, with its
  // configuration in bottle.yml there; the top-level "Runner:" names the Wine build, installed in
  // <data>/bottles/runners/<runner> (runners of the system's Wine, "sys-wine-...", have no folder
  // there and keep the default). <data> is ~/.local/share, or ~/.var/app/<app id>/data for the
  // Flatpak, which keeps its data in the sandbox's own folder.
  void BottlesIn(const std::string& bottlesData, const std::string& label, bool tildeStar = false) {
    const std::string bottles = bottlesData + "/bottles";
    auto command = [this, bottles](const std::string& prefix) {
      for (const auto& line : SmallFileLines(prefix + "/bottle.yml")) {
        if (line.rfind("Runner:", 0) != 0) continue;
        std::string runner = Unquote(line.substr(7));
        if (!PlainFolderName(runner)) return std::string();
        return CommandIfThere(bottles + "/runners/" + runner + "/bin/wine");
      }
      return std::string();
    };
    if (tildeStar) {
      std::string real = Canonical(bottles + "/bottles");
      if (real.empty() || !Allowed(real)) return;
      for (const auto& sub : SubFolders(bottles + "/bottles")) Consider(sub, label, command);
    } else {
      EachSub(bottles + "/bottles", label, command);
    }
  }

  // PlayOnLinux keeps its prefixes in ~/.PlayOnLinux/wineprefix/<name>; each prefix's
  // playonlinux.cfg names "VERSION=" and "ARCH=" (x86 or amd64) of the Wine build it installed in
  // ~/.PlayOnLinux/wine/linux-<arch>/<version>.
  void PlayOnLinux() {
    EachSub(home + "/.PlayOnLinux/wineprefix", "PlayOnLinux", [this](const std::string& prefix) {
      std::string version, arch = "x86";
      for (const auto& line : SmallFileLines(prefix + "/playonlinux.cfg")) {
        if (line.rfind("VERSION=", 0) == 0) version = Trim(line.substr(8));
        if (line.rfind("ARCH=", 0) == 0) arch = Trim(line.substr(5));
      }
      if (!PlainFolderName(version) || !PlainFolderName(arch)) return std::string();
      return CommandIfThere(home + "/.PlayOnLinux/wine/linux-" + arch + "/" + version + "/bin/wine");
    });
  }

  // Steam's Proton gives each game a prefix in <library>/steamapps/compatdata/<app id>/pfx. The
  // first library is Steam's own folder (~/.local/share/Steam; ~/.steam/steam and ~/.steam/root
  // are links to it; the Flatpak keeps it in ~/.var/app/com.valvesoftware.Steam/.local/share/Steam);
  // further libraries, often on other disks, are listed by their "path" in
  // steamapps/libraryfolders.vdf. Proton's own Wine is not chosen for the user: `wine` stays the
  // default and the settings can name another.
  void Steam() {
    std::vector<std::string> steamRoots = {home + "/.local/share/Steam", home + "/.steam/steam", home + "/.steam/root",
                                           home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
                                           home + "/.var/app/com.valvesoftware.Steam/data/Steam"};
    std::vector<std::string> libraries;
    std::set<std::string> libraryReals;
    auto addLibrary = [&](const std::string& lib) {
      std::string real = Canonical(lib);
      if (real.empty() || !libraryReals.insert(real).second) return;
      libraries.push_back(lib);
    };
    for (const auto& root : steamRoots) {
      std::string real = Canonical(root);
      if (real.empty() || !Allowed(real)) continue;
      addLibrary(root);
      for (const auto& line : SmallFileLines(root + "/steamapps/libraryfolders.vdf")) {
        std::string t = Trim(line);
        if (t.rfind("\"path\"", 0) != 0) continue;
        std::string value = Unquote(t.substr(6));
        std::string path;  // VDF escapes "\" as "\\"
        for (size_t i = 0; i < value.size(); ++i) {
          if (value[i] == '\\' && i + 1 < value.size()) ++i;
          path += value[i];
        }
        if (path.empty() || path[0] != '/') continue;
        std::string libReal = Canonical(path);
        if (libReal.empty()) continue;
        allowedRoots.push_back(libReal);  // a library the user gave Steam is searched where it is
        addLibrary(path);
      }
    }
    if (libraries.empty()) result.lookedIn.push_back("~/.local/share/Steam/steamapps/compatdata/*/pfx");
    for (const auto& lib : libraries) {
      const std::string compat = lib + "/steamapps/compatdata";
      result.lookedIn.push_back(Tilde(compat) + "/*/pfx");
      for (const auto& app : SubFolders(compat)) Consider(app + "/pfx", "Steam (Proton)");
    }
  }

  void Run() {
    homeReal = Canonical(home);
    if (homeReal.empty()) return;
    allowedRoots.push_back(homeReal);
    result.lookedIn.push_back("~/.wine");
    Consider(home + "/.wine", "Wine");
    GamesFolder();
    // winetricks makes named prefixes in ~/.local/share/wineprefixes/<name>; PortProton keeps one
    // per game in ~/.local/share/PortWINE/PortProton/data/prefixes/<name>.
    EachSub(home + "/.local/share/wineprefixes", "winetricks");
    EachSub(home + "/.local/share/PortWINE/PortProton/data/prefixes", "PortProton");
    BottlesIn(home + "/.local/share", "Bottles");
    result.lookedIn.push_back("~/.var/app/*/data/bottles/bottles/*");
    if (Allowed(Canonical(home + "/.var/app")))
      for (const auto& app : SubFolders(home + "/.var/app"))
        BottlesIn(app + "/data", "Bottles (Flatpak)", /*tildeStar=*/true);
    PlayOnLinux();
    Steam();
  }
};

}  // namespace

bool IsWinePrefix(const std::string& native) {
  return !native.empty() && IsRegularFile(native + "/system.reg") && IsDirectory(native + "/drive_c");
}

WinePrefixInfo ReadWinePrefix(const std::string& native) {
  WinePrefixInfo info;
  info.path = native;
  // The file is mapped, not read: most of it is skipped by looking for the next line that starts
  // a key, which is far quicker than going through it line by line.
  int fd = open((native + "/system.reg").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return info;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 21 || st.st_size > kMaxRegistrySize) {
    close(fd);
    return info;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return info;
  const char* const begin = static_cast<const char*>(map);
  const char* const end = begin + size;
  const TargetKeys& targets = Targets();
  std::string kept;
  bool keeping = false, seenKey = false, bad = false;
  const std::string* last = &targets.escaped[1];
  for (const char* p = begin; p < end;) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!nl) nl = end;
    size_t n = static_cast<size_t>(nl - p);
    if (n && p[n - 1] == '\r') --n;
    if (p == begin) {
      if (n < 21 || std::memcmp(p, "WINE REGISTRY Version", 21) != 0) {
        bad = true;
        break;
      }
      kept.assign(p, n).push_back('\n');
    } else if (n && p[0] == '[') {
      // "[Software\\\\Microsoft] 1700000000": a target is the whole name up to the "]".
      seenKey = true;
      keeping = false;
      for (const auto& t : targets.escaped)
        keeping = keeping || (n > t.size() + 1 && p[t.size() + 1] == ']' && EqualNoCase(p + 1, t.size(), t));
      if (!keeping && SurelyAfter(p + 1, n - 1, *last)) break;
      if (keeping) kept.append(p, n).push_back('\n');
    } else if (!seenKey && n == 11 && std::memcmp(p, "#arch=win64", 11) == 0) {
      last = &targets.escaped[3];
      kept.append(p, n).push_back('\n');
    } else if (keeping) {
      kept.append(p, n).push_back('\n');
    }
    p = nl + 1;
    if (seenKey && !keeping) {
      // On to the next line that starts a key.
      const char* q = p;
      while (q < end && (q = static_cast<const char*>(std::memchr(q, '[', static_cast<size_t>(end - q)))) &&
             q[-1] != '\n')
        ++q;
      p = q ? q : end;
    }
  }
  munmap(map, size);
  if (bad) return info;
  auto reg = ParseWineRegistry(kept);
  if (!reg) return info;
  auto get = [&](const std::string& key) {
    if (reg->win64)
      if (auto v = reg->Get(Wow(key), kRootPathValue)) return *v;
    return reg->Get(key, kRootPathValue).value_or("");
  };
  info.gameFolder = get(kGameRegistryKey);
  info.editorFolder = get(kEditorRegistryKey);
  return info;
}

std::string UserHome() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return "/";
}

WinePrefixSearch SearchWinePrefixes(const std::string& home) {
  Searcher s;
  s.home = home;
  while (s.home.size() > 1 && s.home.back() == '/') s.home.pop_back();
  s.Run();
  return std::move(s.result);
}

void UseWinePrefix(const std::string& native, const std::string& wineCommand) {
  CommandInUse() = wineCommand;
  SetWinePrefix(native);
}

bool WinePrefixChosen() {
  return WinePrefixSet();
}

void UseWineCommand(const std::string& wineCommand) {
  CommandInUse() = wineCommand;
}

void StopUsingWinePrefix() {
  CommandInUse().clear();
  ClearWinePrefix();
}

std::string WineCommandInUse() {
  return CommandInUse();
}

std::string WineProgram() {
  const std::string& command = CommandInUse();
  if (command.empty()) return FindProgram("wine");
  if (command.find('/') == std::string::npos) return FindProgram(command);
  return command[0] == '/' && IsExecutableFile(command) ? command : std::string();
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  const bool set = WinePrefixSet();
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    if (set && entry.rfind("WINEPREFIX=", 0) == 0) continue;
    env.push_back(std::move(entry));
  }
  if (set) env.push_back("WINEPREFIX=" + WinePrefix());
  return env;
}

std::string NotAPrefixMessage(const std::string& native) {
  return "The folder " + native + " is not a Wine prefix: a Wine prefix holds a system.reg file and a drive_c folder.";
}

PrefixResolution ResolveWinePrefix(const std::string& option) {
  PrefixResolution r;
  auto take = [&](PrefixSource source, const std::string& prefix) {
    r.source = source;
    r.prefix = prefix;
    r.wineCommand = SavedWineCommand(prefix);
    return r;
  };
  if (!option.empty()) {
    std::error_code ec;
    std::string absolute = fs::absolute(option, ec).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    if (ec || !IsWinePrefix(absolute)) {
      r.source = PrefixSource::Option;
      r.problem = NotAPrefixMessage(option);
      return r;
    }
    return take(PrefixSource::Option, absolute);
  }
  const char* env = std::getenv("WINEPREFIX");
  if (env && *env) return take(PrefixSource::Environment, env);
  const std::string saved = SavedWinePrefix();
  if (IsWinePrefix(saved)) return take(PrefixSource::Saved, saved);
  r.search = SearchWinePrefixes(UserHome());
  r.source = r.search.found.empty() ? PrefixSource::None : PrefixSource::Search;
  if (r.search.found.size() == 1) {
    r.prefix = r.search.found[0].path;
    const std::string kept = SavedWineCommand(r.prefix);
    r.wineCommand = kept.empty() ? r.search.found[0].wineCommand : kept;
  }
  return r;
}

std::string SavedWinePrefix() {
  return RegGetString(Hive::HKCU, kSettingsKey, "Prefix");
}

std::string SavedWineCommand(const std::string& prefix) {
  return prefix.empty() ? std::string() : RegGetString(Hive::HKCU, kCommandsKey, prefix);
}

long SaveWinePrefix(const std::string& prefix, const std::string& wineCommand) {
  if (long status = RegSetString(Hive::HKCU, kSettingsKey, "Prefix", prefix)) return status;
  if (wineCommand.empty() && SavedWineCommand(prefix).empty()) return 0;
  return RegSetString(Hive::HKCU, kCommandsKey, prefix, wineCommand);
}

}  // namespace vpm::platform
