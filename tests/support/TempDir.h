// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh native folder for one test, removed afterwards. Win() gives its Windows path through
// the "Z:" drive (Z: maps to "/" as under Wine).
#include <string>

namespace vpm::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// Native path of the folder, or of a name inside it.
  const std::string& Native() const { return native_; }
  std::string Native(const std::string& relative) const;
  /// Windows path of the folder ("Z:\tmp\vpm-test-XXXX"), or of a name inside it ("a\b" style).
  std::string Win() const;
  std::string Win(const std::string& relative) const;

  /// Writes a file (parents created) with exactly these bytes; returns its native path.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  /// Reads a file whole ("" when missing).
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string native_;
};

}  // namespace vpm::test
