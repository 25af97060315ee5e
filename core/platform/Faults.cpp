// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Faults.h"

#include <utility>

#include "platform/FileCheckScope.h"
#include "runtime/RuntimeError.h"

namespace vpm::platform {
namespace {

// The hook SetFaultHook installs. It is process-wide rather than a field of the services in
// effect: tests switch it on, open a session (which installs its own copy of the services) and
// switch it off again inside that session, and the hook must not outlive that scenario in the
// services the session restores when it ends.
FaultHook& SwitchedHook() {
  static FaultHook hook;
  return hook;
}

}  // namespace

FaultHook SetFaultHook(FaultHook hook) {
  return std::exchange(SwitchedHook(), std::move(hook));
}

void CheckFault(FileOp op, const std::string& winPath) {
  // Every file operation asks before it changes anything: what an operation scope remembers of
  // the files may be out of date after it. A read changes nothing.
  if (op != FileOp::Read) ForgetScopedFileChecks();
  for (const FaultHook* hook : {&CurrentServices().fault, &SwitchedHook()}) {
    if (!*hook) continue;
    if (int number = (*hook)(op, winPath)) throw RuntimeError(number);
  }
}

}  // namespace vpm::platform
