// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fault injection for tests: every writing file operation of the platform layer asks the fault
// hook of the services in effect and the one SetFaultHook switched on first; a non-zero answer is
// thrown as that runtime error before anything is changed on disk.
#include <functional>
#include <string>

#include "runtime/Services.h"

namespace vpm::platform {

using FileOp = vpm::FileOp;
using FaultHook = vpm::FaultHook;

/// Switches a process-wide fault hook on (an empty function switches it off) and returns the
/// previous one: the short form for the many tests that fail one operation in the middle of a
/// scenario, across the sessions they open. Fixtures that change more than the hook set the
/// services' own `fault` through ScopedServices.
FaultHook SetFaultHook(FaultHook hook);

/// Called by the platform layer before an operation: throws the injected error, if any.
void CheckFault(FileOp op, const std::string& winPath);

}  // namespace vpm::platform
