// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An edit of the Sound INI file that changes several keys or sections (an editor's Save or
// Delete, the update from the SCN file at opening). Each single write of the INI engine rewrites
// the whole file, so writing the keys one by one into the file itself would leave a mix of old
// and new keys when the program is killed between two of them. The edit works on a hidden copy
// beside the file instead, written by the same engine call by call (the copy has the file's size
// at every step, so the same engine serves it and it ends with exactly the bytes the file would),
// and puts it in place of the file with one rename: the file is at every moment wholly old or
// wholly new. The writes of the copy are collected (IniWriteScope) and reach it in one write. A copy left by a run
// killed midway is one of our temporaries (platform::IsOurTemporaryName), removed by the next run on the folder.
#include <optional>
#include <string>

#include "ini/IniWriteScope.h"

namespace vpm {

class SoundIniEdit {
 public:
  /// Copies the Sound INI file (Windows path) to the hidden copy; a missing file gives an empty
  /// copy (the first write creates the file). A copy that cannot be made throws RuntimeError as a
  /// refused write of the file does: 70 when it is read-only, 75 otherwise.
  explicit SoundIniEdit(const std::string& soundINI);
  /// Removes the copy unless Commit() put it in place; the file stays as it was.
  ~SoundIniEdit();
  SoundIniEdit(const SoundIniEdit&) = delete;
  SoundIniEdit& operator=(const SoundIniEdit&) = delete;

  /// The copy's Windows path: every read and write of the edit goes there.
  const std::string& Path() const { return copy_; }

  /// Writes what the INI engines still hold for the copy and renames it over the file (which
  /// keeps its permission bits). When the file is large enough for the IniStore's rewrites, its
  /// previous version is kept as the IniStore's backup (RewriteBackupFile) as a rewrite of the
  /// file itself keeps it. When no write changed the copy, the file is left as it is, as the
  /// same writes made to the file itself would leave it. Throws RuntimeError; the file is then
  /// unchanged.
  void Commit();

 private:
  std::string file_, copy_;
  /// The copy's identity (platform::FileIdentity) as made from the file; "" when it was made
  /// empty. The copy is not flushed to the disk: every write that changes it replaces it whole
  /// through a flushed temporary file, which gives it another identity.
  std::string copied_;
  std::optional<IniWriteScope> writes_;  ///< the copy's collected writes
  bool throughStore_ = false;
  bool committed_ = false;
};

}  // namespace vpm
