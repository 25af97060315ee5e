// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWatch.h"

#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/FileCheckScope.h"
#include "platform/WinPath.h"
#include "runtime/Conversions.h"

namespace vpm::platform {
namespace {

// A watch of one folder of the path (child = the next component) or of the file (child empty).
struct Watch {
  int wd = -1;
  std::string child;
};

struct Entry {
  std::string win;  // the caller's spelling, compared exactly
  std::string native;
  uint64_t drives = 0;   // DriveTableGeneration() when resolved
  bool stale = true;     // look the file up at the next call
  bool watched = false;  // validated by events rather than a look-up per call
  WatchedFile state;
  // The identity the version stands for (used where the file is not watched).
  uint64_t dev = 0, ino = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0;
  std::vector<Watch> watches;
  uint64_t scopeMark = 0;  // FileCheckScopeMark() when last checked inside a scope
};

constexpr size_t kMaxEntries = 32;
constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kFolderEvents =
    IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

int gFd = -1;
bool gFdFailed = false;
uint64_t gNextVersion = 1;
uint64_t gLookUps = 0;
uint64_t gQueueLooks = 0;
std::vector<Entry> gEntries;               // most recently used first
std::unordered_map<int, int> gWatchUsers;  // wd -> entries using it

void ResetAfterFork() {
  ForgetScopedFileChecks();
  // The event queue is shared with the parent: reading it here would take the parent's events.
  if (gFd >= 0) ::close(gFd);
  gFd = -1;
  gFdFailed = false;
  gWatchUsers.clear();
  for (Entry& e : gEntries) {
    e.watches.clear();
    e.watched = false;
    e.stale = true;
  }
}

bool EnsureQueue() {
  if (gFd >= 0) return true;
  if (gFdFailed) return false;
  static const bool registered = (pthread_atfork(nullptr, nullptr, ResetAfterFork), true);
  (void)registered;
  gFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  gFdFailed = gFd < 0;
  return gFd >= 0;
}

void Release(Entry& e) {
  for (const Watch& w : e.watches) {
    auto it = gWatchUsers.find(w.wd);
    if (it == gWatchUsers.end()) continue;  // already removed by the system
    if (--it->second == 0) {
      ::inotify_rm_watch(gFd, w.wd);
      gWatchUsers.erase(it);
    }
  }
  e.watches.clear();
  e.watched = false;
}

void OnEvent(const inotify_event& ev) {
  if (ev.mask & IN_Q_OVERFLOW) {
    for (Entry& e : gEntries) e.stale = true;
    return;
  }
  const std::string_view name = ev.len ? std::string_view(ev.name) : std::string_view();
  for (Entry& e : gEntries)
    for (const Watch& w : e.watches)
      if (w.wd == ev.wd && (name.empty() || w.child.empty() || EqualsNoCase(name, w.child))) {
        e.stale = true;
        break;
      }
  if (ev.mask & IN_IGNORED) gWatchUsers.erase(ev.wd);  // the system removed the watch
}

// Reads every queued event without waiting.
void Drain() {
  ++gQueueLooks;
  if (gFd < 0) return;
  alignas(inotify_event) char buf[8192];
  for (;;) {
    const ssize_t n = ::read(gFd, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    for (ssize_t off = 0; off < n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
      OnEvent(*ev);
      off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
    }
  }
}

// File systems whose changes made elsewhere raise no events here.
bool IsRemote(const std::string& folder) {
  struct statfs fs;
  if (::statfs(folder.c_str(), &fs) != 0) return true;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
      return true;
    default:
      return false;
  }
}

bool AddWatch(Entry& e, const std::string& native, uint32_t mask, std::string child) {
  const int wd = ::inotify_add_watch(gFd, native.c_str(), mask | IN_MASK_ADD);
  if (wd < 0) return false;
  ++gWatchUsers[wd];
  e.watches.push_back({wd, std::move(child)});
  return true;
}

// Sets the watches of the file and every folder of its path, before the file is looked at, so
// any change after the look-up raises an event. False when the file cannot be watched.
bool WatchPath(Entry& e) {
  if (!EnsureQueue() || e.native.size() < 2 || e.native[0] != '/') return false;
  char* real = ::realpath(e.native.c_str(), nullptr);
  const bool plain = real && e.native == real;  // no symbolic link, "." or ".." on the way
  std::free(real);
  if (!plain) return false;
  const size_t slash = e.native.rfind('/');
  if (IsRemote(slash == 0 ? "/" : e.native.substr(0, slash))) return false;
  for (size_t pos = 0;;) {  // pos: a "/" of the path; the folder before it, the name after it
    const size_t next = e.native.find('/', pos + 1);
    const std::string folder = pos == 0 ? "/" : e.native.substr(0, pos);
    const std::string child = e.native.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
    if (!AddWatch(e, folder, kFolderEvents, child)) return false;
    if (pos == slash) break;
    pos = next;
  }
  return AddWatch(e, e.native, kFileEvents, "");
}

// Looks the file up: resolves the path, sets the watches, takes its identity.
void LookUp(Entry& e) {
  ++gLookUps;
  Release(e);
  e.stale = false;
  e.drives = DriveTableGeneration();
  auto native = ToNative(e.win);
  e.native = native ? *native : std::string();
  const bool absolute = e.win.size() >= 3 && e.win[1] == ':' && e.win[2] == '\\';
  if (absolute && native) {
    e.watched = WatchPath(e);
    if (!e.watched) Release(e);
  }
  struct stat st;
  if (!native || ::stat(e.native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Release(e);
    e.state = {};
    e.stale = true;  // a missing file is looked up on every call
    return;
  }
  const bool same = e.state.exists && !e.watched && e.dev == st.st_dev && e.ino == st.st_ino &&
                    e.state.size == st.st_size && e.mtimeSec == st.st_mtim.tv_sec && e.mtimeNsec == st.st_mtim.tv_nsec;
  e.dev = st.st_dev;
  e.ino = st.st_ino;
  e.mtimeSec = st.st_mtim.tv_sec;
  e.mtimeNsec = st.st_mtim.tv_nsec;
  e.state.exists = true;
  e.state.size = static_cast<int64_t>(st.st_size);
  if (!same || e.state.version == 0) e.state.version = gNextVersion++;
  if (!e.watched) e.stale = true;  // looked up again at the next call
}

Entry& EntryFor(std::string_view winPath) {
  for (size_t i = 0; i < gEntries.size(); ++i)
    if (gEntries[i].win == winPath) {
      if (i != 0)
        std::rotate(gEntries.begin(), gEntries.begin() + static_cast<ptrdiff_t>(i),
                    gEntries.begin() + static_cast<ptrdiff_t>(i) + 1);
      return gEntries.front();
    }
  if (gEntries.size() >= kMaxEntries) {
    Release(gEntries.back());
    gEntries.pop_back();
  }
  Entry e;
  e.win = std::string(winPath);
  gEntries.insert(gEntries.begin(), std::move(e));
  return gEntries.front();
}

}  // namespace

WatchedFile CheckFile(std::string_view winPath) {
  const uint64_t scope = FileCheckScopeMark();
  if (scope != 0 && !gEntries.empty()) {
    // Checked already in this operation scope, with nothing since that may have changed it.
    Entry& e = EntryFor(winPath);
    if (e.scopeMark == scope && e.drives == DriveTableGeneration()) return e.state;
  }
  Drain();
  Entry& e = EntryFor(winPath);
  if (e.stale || e.drives != DriveTableGeneration()) {
    // A change reported by an event may keep the size and time stamp: always a new version.
    if (e.watched) e.state.version = 0;
    LookUp(e);
  }
  e.scopeMark = scope;
  return e.state;
}

WatchedFile FileChangedHere(std::string_view winPath) {
  ForgetScopedFileChecks();  // this process changed a file: nothing checked before is sure
  Drain();                   // the events of this process's own change
  Entry& e = EntryFor(winPath);
  e.state.version = 0;
  LookUp(e);
  return e.state;
}

bool IsWatched(std::string_view winPath) {
  Drain();
  for (const Entry& e : gEntries)
    if (e.win == winPath) return e.watched && !e.stale;
  return false;
}

uint64_t FileLookUps() {
  return gLookUps;
}

uint64_t EventQueueLooks() {
  return gQueueLooks;
}

void ForgetWatchedFiles() {
  for (Entry& e : gEntries) Release(e);
  gEntries.clear();
  Drain();
}

}  // namespace vpm::platform
