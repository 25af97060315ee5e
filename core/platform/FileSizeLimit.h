// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file size limit (ulimit -f) ends a process that writes past it with SIGXFSZ unless the
// signal is ignored; ignored, the write fails with EFBIG and is reported like any failed write.
namespace vpm::platform {

/// Ignores SIGXFSZ for this process (and the programs it starts). Each executable calls it first.
void IgnoreFileSizeLimitSignal();

}  // namespace vpm::platform
