// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/SkyCubes.h"

#include "controls/Main.h"
#include "runtime/Conversions.h"

namespace vpm {

const char* const kInternalCUBfiles[14] = {"Burn03.cub",  "Terra01.cub", "Terra03.cub", "Terra04.cub", "Terra05.cub",
                                           "Terra06.cub", "Terra09.cub", "Terra11.cub", "Terra12.cub", "Terra15.cub",
                                           "Terra16.cub", "Terra17.cub", "Terra18.cub", "wind01.cub"};

void GetInternalCUBfiles(FormView& main) {
  for (const char* name : kInternalCUBfiles) main.AddItem(ctl::Main::comboCubeFile, name);
}

bool CheckInternalCUBfile(const std::string& name) {
  for (const char* cube : kInternalCUBfiles)
    if (EqualsNoCase(name, cube)) return true;
  return false;
}

}  // namespace vpm
