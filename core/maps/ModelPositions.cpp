// SPDX-License-Identifier: GPL-3.0-or-later
// The static sound editor's list of the scene's static models (declared in CoordinateMaps.h).
#include <string>

#include "controls/StaticSoundOptions.h"
#include "ini/IniAccess.h"
#include "maps/CoordinateMaps.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {

void LoadViewModelPositions(AppState& s, Host& host) {
  FormView& editor = host.Form(forms::kStaticSoundOptions);
  try {
    editor.ClearList(ctl::StaticSoundOptions::comboViewModelPositions);
    editor.SetText(ctl::StaticSoundOptions::comboViewModelPositions, "");
    // The position shown belongs to the model the list showed: with the list emptied it goes too.
    editor.SetCaption(ctl::StaticSoundOptions::lblPositionValue, "");
    for (int n = 1; n <= s.NumberOfStaticModels; ++n) {
      const std::string number = CStr(n);
      editor.AddItem(ctl::StaticSoundOptions::comboViewModelPositions,
                     number + ": " + GetINIString("Model" + number, "SLT", s.SCNfileFull));
    }
  } catch (...) {
    MsgBox(UnexpectedErrorText("LoadViewModelPositions", CurrentError()));
  }
}

}  // namespace vpm
