// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Native-path building blocks shared by the platform layer's file code (no Windows path mapping,
// no fault check): the temporary file that replaces another by a rename.
#include <sys/types.h>

#include <string>

namespace vpm::platform {

/// The folder part of a native path ("/" for a name directly under the root).
std::string NativeParent(const std::string& native);

/// The file a write to `native` should replace: what a link points to, else `native` itself. A
/// link is followed only while its real target lies inside the real folder that holds the link
/// (that folder or one below it); a link that leads out of it, dangling or not, is refused with
/// RuntimeError 70 whose description names the file and where the link points
/// (LinkLeavesFolderText). A dangling link inside its folder gives `native` itself (a rename
/// then replaces the link).
std::string NativeWriteTarget(const std::string& native);

/// The description of the refusal above: "Permission denied: <file> is a symbolic link to
/// <target>, outside the folder it lies in; nothing is written through it" (both as Windows
/// paths where a drive holds them).
std::string LinkLeavesFolderText(const std::string& native, const std::string& target);

/// The process's file creation mask.
mode_t ProcessUmask();

/// Writes all bytes to a file descriptor, retrying short writes. Throws RuntimeError.
void WriteAllNative(int fd, const char* data, size_t size);

/// A temporary file beside a target file; removed again unless Commit() renamed it into place.
class NativeTempFile {
 public:
  /// Creates the file in the target's folder. Throws RuntimeError.
  explicit NativeTempFile(const std::string& target);
  ~NativeTempFile();
  NativeTempFile(const NativeTempFile&) = delete;
  NativeTempFile& operator=(const NativeTempFile&) = delete;

  int fd() const { return fd_; }

  /// Gives the file its permission bits, flushes it to disk (unless `sync` is false) and renames
  /// it over the target. Throws RuntimeError; the target is untouched then.
  void Commit(mode_t mode, bool sync = true);

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

/// Replaces a native file whole through a temporary file and a rename, keeping the old file's
/// permission bits (a new file gets the default ones). Throws RuntimeError; the old file stays.
void ReplaceNativeFile(const std::string& native, const std::string& bytes);

}  // namespace vpm::platform
