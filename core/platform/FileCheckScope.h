// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An operation scope for file checks: while one is open, CheckFile (FileWatch.h) of a file already
// checked in the scope answers from memory, without looking at the event queue or the file. An
// operation that reads thousands of values of a few files (opening a project, a processing run)
// checks each file once instead of once per value.
//
// What the scope remembers is forgotten, all of it, whenever this process may have changed a
// file or may have waited on someone else: every file operation of this layer that writes,
// copies, renames, replaces or deletes a file or changes its attributes (each asks CheckFault of
// Faults.h first), each FileChangedHere, the start of an outside program and every look at one,
// and every wait on the user (a message, a question, a pause: runtime/OutsideWaits.h). Changes another process makes
// to a file while the scope is open and nothing of the above happens are not seen until then.
// Outside a scope every check sees every change at once.
#include <cstdint>

namespace vpm::platform {

/// Opens a scope for its lifetime; scopes nest, the outermost one ending forgets everything.
class FileCheckScope {
 public:
  FileCheckScope();
  ~FileCheckScope();
  FileCheckScope(const FileCheckScope&) = delete;
  FileCheckScope& operator=(const FileCheckScope&) = delete;
};

/// Forgets what the open scopes remember: this process may have changed a file.
void ForgetScopedFileChecks();

/// 0 outside a scope; inside, a number that changes whenever what the scope remembers is
/// forgotten. A check remembered under the same number is still current.
uint64_t FileCheckScopeMark();

}  // namespace vpm::platform
