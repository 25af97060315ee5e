#include "platform/Faults.h"

#include "runtime/RuntimeError.h"

namespace vpm::platform {
namespace {

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

}  // namespace

FaultHook SetFaultHook(FaultHook hook) {
  FaultHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

void CheckFault(FileOp op, const std::string& winPath) {
  if (!Hook()) return;
  if (int number = Hook()(op, winPath)) throw RuntimeError(number);
}

}  // namespace vpm::platform
