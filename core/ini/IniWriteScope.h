// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One operation's run of key writes to one INI file, written to the disk once. While the scope
// lives, WriteINIString, DeleteINIKey and DeleteINISection on the file change its text in memory
// exactly as the key-by-key writes would change the file (the profile functions' edits, in the
// same order, with the same refusals), and the engine switch decides on the length that text
// has: when it reaches the IniStore's write size, the text is written out and the following
// writes go to the IniStore as they always do. Every reader of the file in this process sees the
// collected text (see platform/Profile.h); Finish, or the end of the scope, writes it out.
#include <string>

namespace vpm {

class IniWriteScope {
 public:
  explicit IniWriteScope(const std::string& file);
  /// Writes out what is still collected; a failure shows "Unexpected error in WriteINIString for
  /// file: ..." (nobody else is left to report it) and the collected writes are lost.
  ~IniWriteScope();
  IniWriteScope(const IniWriteScope&) = delete;
  IniWriteScope& operator=(const IniWriteScope&) = delete;

  /// Writes out what is collected (the scope goes on collecting). False when the file could not
  /// be written, now or when a file operation wrote it out earlier in the scope: as for a refused
  /// key write, nothing is shown and the writes collected since the last write-out are lost.
  bool Finish();

 private:
  std::string file_, path_;
};

}  // namespace vpm
