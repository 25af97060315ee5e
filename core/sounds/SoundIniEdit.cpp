// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/SoundIniEdit.h"

#include <random>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/ProfileFlush.h"
#include "platform/BackupReplace.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "runtime/RuntimeError.h"
#include "sounds/SoundIniWrite.h"

namespace vpm {
namespace {

// "<folder>\.<name>.vpm-tmp-<six letters or digits>": hidden, as the file list boxes and the
// user's file manager leave it out, and one of our temporaries.
std::string HiddenCopyName(const std::string& file) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const size_t slash = file.find_last_of('\\');
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
  std::string copy;
  do {
    copy = folder + "." + name + ".vpm-tmp-";
    for (int i = 0; i < 6; ++i) copy += letters[pick(random)];
  } while (platform::FileExists(copy));
  return copy;
}

void RemoveQuietly(const std::string& file) {
  try {
    if (platform::FileExists(file)) platform::DeleteFile(file);
  } catch (...) {
  }
}

}  // namespace

SoundIniEdit::SoundIniEdit(const std::string& soundINI)
    : file_(platform::ProfilePath(soundINI)), copy_(HiddenCopyName(file_)) {
  try {
    // Changes still collected for the file belong in the copy.
    FlushProfileCache(file_);
    if (platform::FileExists(file_)) {
      throughStore_ = WritesThroughStore(platform::FileLen(file_));
      platform::CopyFile(file_, copy_, /*overwrite=*/true, /*sync=*/false);
      copied_ = platform::FileIdentity(copy_);
    } else {
      platform::WriteFileAtomic(copy_, "");
    }
    writes_.emplace(copy_);
  } catch (const RuntimeError&) {
    RemoveQuietly(copy_);
    SoundINIWriteRefused(file_);
  }
}

SoundIniEdit::~SoundIniEdit() {
  if (committed_) return;
  platform::DiscardProfileWrites(copy_);  // the copy goes: what was collected for it goes with it
  try {
    FlushPendingWritesFor(copy_);
    FlushProfileCache(copy_);
  } catch (...) {
  }
  RemoveQuietly(copy_);
  RemoveQuietly(RewriteBackupFile(copy_));
}

void SoundIniEdit::Commit() {
  if (writes_ && !writes_->Finish()) SoundINIWriteRefused(copy_);
  if (!FlushPendingWritesFor(copy_)) throw RuntimeError(kErrPathFileAccess);
  FlushProfileCache(copy_);
  if (!copied_.empty() && platform::FileIdentity(copy_) == copied_) {
    // Nothing written changed the copy: it holds the file's bytes (and never reached the disk).
    committed_ = true;
    RemoveQuietly(copy_);
    return;
  }
  if (throughStore_)
    platform::ReplaceKeepingBackup(copy_, file_, RewriteBackupFile(file_));
  else
    platform::ReplaceFile(copy_, file_);
  committed_ = true;
  RemoveQuietly(RewriteBackupFile(copy_));  // the IniStore's backup of the copy, if it rewrote it
  FlushProfileCache(file_);
}

}  // namespace vpm
