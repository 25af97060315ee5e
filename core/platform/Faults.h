#pragma once
// Fault injection for tests: every writing file operation of the platform layer asks the fault
// hook of the services in effect first; a non-zero answer is thrown as that runtime error before
// anything is changed on disk.
#include <functional>
#include <string>

#include "runtime/Services.h"

namespace vpm::platform {

using FileOp = vpm::FileOp;
using FaultHook = vpm::FaultHook;

/// Replaces the fault hook of the services in effect (an empty function removes it) and returns
/// the previous one: a short form for the many tests that fail one operation in the middle of a
/// scenario. Fixtures that change more than the hook use ScopedServices.
FaultHook SetFaultHook(FaultHook hook);

/// Called by the platform layer before an operation: throws the injected error, if any.
void CheckFault(FileOp op, const std::string& winPath);

}  // namespace vpm::platform
