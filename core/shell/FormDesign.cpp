// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FormDesign.h"

#include <string>

#include "app/Credits.h"
#include "controls/FormDesigns.h"
#include "controls/Main.h"
#include "controls/RunMakeCmp.h"

namespace vpm {

void DeclareDesignStates(ValueHost& host) {
  for (const ctl::FormDesign& form : ctl::kFormDesigns) host.Form(form.name).ApplyDesign();
  // The credit lines, which the windows add to their .ui texts when they load.
  ValueFormView& main = host.Form(forms::kMain);
  main.Declare(ctl::Main::lblCredits).caption = main.Caption(ctl::Main::kForm) + "\n" + kCreditLine;
  host.Form(forms::kRunMakeCmp).Declare(ctl::RunMakeCmp::Label2).caption = kCreditLine;
}

}  // namespace vpm
