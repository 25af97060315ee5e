// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/OptionControls.h"

#include "project/ColourEditors.h"
#include "project/OptionSwitches.h"
#include "project/ReadOnlyFiles.h"
#include "project/SunEditors.h"

namespace vpm {

bool OptionControlEvent(const AppState& s, FormView& main, const std::string& c) {
  return ColourEditorChanged(main, c) || SunEditorChanged(main, c) || OptionSwitchClicked(s, main, c) ||
         ReadOnlyBoxClicked(s, main, c);
}

bool OptionControlLostFocus(FormView& main, const std::string& c) {
  return SunEditorLostFocus(main, c);
}

}  // namespace vpm
