// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShutDown.h"

#include "ini/IniStore.h"

namespace vpm {
namespace {

// The windows hidden by ShutDown, in its order (the main window last).
const char* const kShutDownOrder[] = {forms::kAdvancedSettings,
                                      forms::kBackUpProject,
                                      forms::kObjectSoundOptions,
                                      forms::kOpenFile,
                                      forms::kOptionalFiles,
                                      forms::kRestoreBackUp,
                                      forms::kSoundOptions,
                                      forms::kStaticSoundOptions,
                                      forms::kView3X3CoordinateMap,
                                      forms::kView5X5CoordinateMap,
                                      forms::kReadPRJ,
                                      forms::kMain};

}  // namespace

void ShutDown(AppState& s, Host& host) {
  (void)s;
  for (const char* f : kShutDownOrder) host.Hide(f);
  // Changes still collected for a large INI file reach the disk before the program ends.
  FlushIniWrites();
  host.ShutDown();
}

}  // namespace vpm
