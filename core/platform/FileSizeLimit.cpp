// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSizeLimit.h"

#include <csignal>

namespace vpm::platform {

void IgnoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace vpm::platform
