// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classic runtime's trappable errors: every failing file or conversion operation of the core
// throws one, and each procedure that "traps errors" catches it and reports number and description.
#include <stdexcept>
#include <string>

namespace vpm {

/// Error numbers of the classic runtime that the program reports.
enum RuntimeErrorNumber : int {
  kErrOverflow = 6,
  kErrSubscriptOutOfRange = 9,
  kErrTypeMismatch = 13,
  kErrBadFileNameOrNumber = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrFileAlreadyOpen = 55,
  kErrFileAlreadyExists = 58,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrPermissionDenied = 70,
  kErrDiskNotReady = 71,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrInvalidProcedureCall = 5,
};

/// The runtime's description text for an error number ("File not found" for 53, ...).
/// Unknown numbers give "Application-defined or object-defined error".
std::string RuntimeErrorDescription(int number);

/// A trappable run-time error: number and description, as the classic runtime's Err object.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number);
  RuntimeError(int number, std::string description);
  int number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }

 private:
  int number_;
  std::string description_;
};

/// Maps a POSIX errno value to the runtime error the Windows program would have seen.
int RuntimeErrorFromErrno(int err);

}  // namespace vpm
