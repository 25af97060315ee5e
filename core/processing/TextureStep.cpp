// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/TextureStep.h"

#include "app/ProjectRunLock.h"
#include "processing/MakeCmpRunner.h"
#include "processing/TempFiles.h"
#include "processing/TextureJob.h"

namespace vpm {

void Command1Clicked(AppState& s, Host& host) {
  FormView& main = host.Form(forms::kMain);
  main.SetBusy(true);
  if (s.ProcessingError) {
    TempCleanUp(s);
  } else {
    s.TexturesProcessed = false;
    ProcessMakeCMPfiles(s, main);
  }
  if (s.ProcessingError) {
    TempCleanUp(s);
    ReleaseRunLock(s);  // the run ends here
  } else {
    main.SetEnabled(forms::kMain, false);
    RunMakeCMP(s, host);
  }
  main.SetBusy(false);
}

}  // namespace vpm
