#include "platform/AccessHook.h"

namespace vpm::platform {
namespace {

std::function<void(const std::string&)>& Hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

bool gInHook = false;

}  // namespace

std::function<void(const std::string&)> SetBeforeAccessHook(std::function<void(const std::string&)> hook) {
  auto previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

void BeforeAccess(const std::string& winPath) {
  if (gInHook || !Hook()) return;
  gInHook = true;
  try {
    Hook()(winPath);
  } catch (...) {
    gInHook = false;
    throw;
  }
  gInHook = false;
}

}  // namespace vpm::platform
