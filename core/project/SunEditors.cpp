// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/SunEditors.h"

#include <cmath>

#include "controls/Main.h"
#include "project/LeadingNumber.h"
#include "runtime/Conversions.h"
#include "runtime/Round.h"

namespace vpm {

bool SunEditorChanged(FormView& f, const std::string& c) {
  if (c == ctl::Main::mskHeading) {
    const double v = LeadingNumber(f.Text(c));
    if (v >= 360 || v < 0) f.SetText(c, "0");
    return true;
  }
  if (c == ctl::Main::mskPitch) {
    const double v = LeadingNumber(f.Text(c));
    if (v > kMaxPitch)
      f.SetText(c, "89.9");
    else if (v < 0)
      f.SetText(c, "0");
    return true;
  }
  return false;
}

bool SunEditorLostFocus(FormView& f, const std::string& c) {
  if (c != ctl::Main::mskHeading && c != ctl::Main::mskPitch) return false;
  const double v = LeadingNumber(f.Text(c));
  // An infinite value cannot be left by the change rule; keep the guard for safety.
  if (std::isfinite(v)) f.SetText(c, CStr(Round(v, 1)));
  return true;
}

}  // namespace vpm
