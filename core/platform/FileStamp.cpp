#include "platform/FileStamp.h"

#include <sys/stat.h>

#include "platform/NativeNames.h"
#include "platform/WinPath.h"

namespace vpm::platform {
namespace {

// The last path looked up whose every component exists with exactly the caller's spelling. For
// such a path the case-insensitive look-up finds that same spelling at every step, so while the
// file is still there (and the drive still maps to the same folder) one stat replaces the
// component-by-component search.
struct ExactPath {
  std::string win, root, native;
};
ExactPath gLast;

// The native path a Windows path has when every component is spelled as on disk; "" when the
// path is not a plain absolute drive path.
std::string ExactNative(const std::string& win, std::string* root) {
  if (win.size() < 3 || win[1] != ':' || win[2] != '\\') return "";
  char letter = win[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  auto it = Drives().roots.find(letter);
  if (it == Drives().roots.end()) return "";
  *root = it->second;
  std::string native = it->second;
  size_t start = 3;
  while (start <= win.size()) {
    size_t end = win.find('\\', start);
    if (end == std::string::npos) end = win.size();
    std::string_view name(win.data() + start, end - start);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return "";
    if (native.empty() || native.back() != '/') native += '/';
    native += WinNameToNative(name);
    start = end + 1;
  }
  return native;
}

std::optional<FileStamp> Stat(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.identity = std::to_string(st.st_size) + ":" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) +
                   ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace

std::optional<FileStamp> StampFile(const std::string& winPath) {
  if (!gLast.win.empty() && gLast.win == winPath) {
    auto it = Drives().roots.find(gLast.win[0] >= 'a' ? static_cast<char>(gLast.win[0] - 32) : gLast.win[0]);
    if (it != Drives().roots.end() && it->second == gLast.root)
      if (auto stamp = Stat(gLast.native)) return stamp;
  }
  gLast = {};
  auto native = ToNative(winPath);
  if (!native) return std::nullopt;
  auto stamp = Stat(*native);
  std::string root;
  if (stamp && ExactNative(winPath, &root) == *native) gLast = {winPath, root, *native};
  return stamp;
}

}  // namespace vpm::platform
