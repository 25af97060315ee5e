// SPDX-License-Identifier: GPL-3.0-or-later
// The I/O floor of `vpm process --no-textures`: exactly the file work a run needs and nothing
// else. One read of each of the project's inputs (PRJ, SCN, INI, Sound INI), then one write of
// each output (SCN, INI, change log) into a temporary file beside it, flushed to disk, renamed
// into place, and its folder flushed after the rename. The outputs carry the inputs' bytes (the
// change log: half the SCN's, about the size of a run's log), so the amounts written match a
// real run's. No Qt, no project code: the program the command is measured against
// (bench/process_floor.sh).
//   process_floor FOLDER NAME
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool ReadAll(const std::string& path, std::string& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool Replace(const std::string& folder, const std::string& path, const std::string& bytes) {
  std::string temp = folder + "/.floor-tmp-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  const bool ok = left == 0 && fsync(fd) == 0 && close(fd) == 0 && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: process_floor FOLDER NAME\n");
    return 64;
  }
  const std::string folder = argv[1], base = folder + "/" + argv[2];
  std::string prj, scn, ini, sound;
  if (!ReadAll(base + ".prj", prj) || !ReadAll(base + ".scn", scn) || !ReadAll(base + ".ini", ini)) {
    std::fprintf(stderr, "process_floor: cannot read the project %s\n", base.c_str());
    return 1;
  }
  ReadAll(base + "_Sound.ini", sound);
  const std::string log = scn.substr(0, scn.size() / 2);
  const bool ok = Replace(folder, base + ".scn", scn) && Replace(folder, base + ".ini", ini) &&
                  Replace(folder, base + "_Changes.txt", log);
  if (!ok) std::fprintf(stderr, "process_floor: cannot write %s: %s\n", base.c_str(), std::strerror(errno));
  return ok ? 0 : 1;
}
