// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbered copies of an SLT model in the "SLTFiles" folder beside it, named by the template
// "SLTFiles\%F_TD_%N.%E" (name without extension, three-digit copy number, lower-case extension).
#include <string>

#include "app/AppState.h"
#include "platform/FolderBatch.h"

namespace vpm {

/// The name, relative to the source's folder, of copy `number` of `source`
/// ("C:\UM\Tree.slt", 12 -> "SLTFiles\Tree_TD_012.slt").
std::string DuplicateSLTName(const std::string& source, int number);

/// Creates the copies 1 to `count` of `source` that do not exist yet (the "SLTFiles" folder is
/// made when missing), logging "Creating ------------> " or "Skipping ------------> " and the
/// copy's full path per copy when GenerateLogFile is on. After a failed copy, that line and every
/// later one of the call end with " - Error <number>". `count` is the copy number as recorded
/// ("005"); a count that is not a whole number of at least 1 creates nothing and counts as one
/// failure, since the copy it stands for cannot be named. Returns the number of failures.
/// `shownAs`, when given, is the spelling of `source` the log lines use (the copies themselves
/// are named after `source`); Windows names ignore case, so both name the same files.
int CreateDuplicateSLTs(AppState& state, const std::string& source, const std::string& count,
                        const std::string& shownAs = "");
/// The same, through a copier shared by several calls (each folder is then read once).
int CreateDuplicateSLTs(AppState& state, platform::NewFileCopier& copier, const std::string& source,
                        const std::string& count, const std::string& shownAs = "");

}  // namespace vpm
