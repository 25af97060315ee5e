// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Services.h"

#include <utility>

namespace vpm {
namespace {

// Never destroyed: the defaults stay usable while the process ends.
Services& Defaults() {
  static Services* defaults = new Services;
  return *defaults;
}

Services* gInstalled = nullptr;

}  // namespace

Services& CurrentServices() {
  return gInstalled ? *gInstalled : Defaults();
}

ScopedServices::ScopedServices() : ScopedServices(CurrentServices()) {}

ScopedServices::ScopedServices(Services services) : services_(std::move(services)), previous_(gInstalled) {
  gInstalled = &services_;
}

ScopedServices::~ScopedServices() {
  gInstalled = previous_;
}

}  // namespace vpm
