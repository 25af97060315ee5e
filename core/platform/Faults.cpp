#include "platform/Faults.h"

#include <utility>

#include "runtime/RuntimeError.h"

namespace vpm::platform {

FaultHook SetFaultHook(FaultHook hook) {
  return std::exchange(CurrentServices().fault, std::move(hook));
}

void CheckFault(FileOp op, const std::string& winPath) {
  const FaultHook& hook = CurrentServices().fault;
  if (!hook) return;
  if (int number = hook(op, winPath)) throw RuntimeError(number);
}

}  // namespace vpm::platform
