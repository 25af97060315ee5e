// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrivateHome.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vpm::test {

// Referencing the private home links it into every test that uses this file.
[[maybe_unused]] static const char* const kPrivateHome = EnsurePrivateHome();

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "vpm-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  native_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Give back write permission first, so read-only files and folders made by a test go too.
  for (auto it = fs::recursive_directory_iterator(native_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::permissions(native_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(native_, ec);
}

std::string TempDir::Native(const std::string& relative) const {
  std::string r = relative;
  for (char& c : r)
    if (c == '\\') c = '/';
  return native_ + "/" + r;
}

std::string TempDir::Win() const {
  std::string w = "Z:" + native_;
  for (char& c : w)
    if (c == '/') c = '\\';
  return w;
}

std::string TempDir::Win(const std::string& relative) const {
  std::string r = relative;
  for (char& c : r)
    if (c == '/') c = '\\';
  return Win() + "\\" + r;
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  std::string path = Native(relative);
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(Native(relative), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& relative) const { return fs::exists(Native(relative)); }

}  // namespace vpm::test
