// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the sun shines: the target point written as Light2's TargetPosition from the heading and
// pitch typed in the main window.
#include <string>

namespace vpm {

/// The TargetPosition value for the heading and pitch texts (degrees; the leading number of each
/// text, rounded to one decimal, halves to even): X = 1800 + sin(heading), Y = 200 - tan(pitch),
/// Z = 800 + cos(heading), each rounded to six decimals and written "0.000000", joined by ","
/// (heading 0, pitch 45 -> "1800.000000,199.000000,801.000000"). Throws RuntimeError 6
/// (Overflow) when a coordinate is not a finite number.
std::string SunTargetPosition(const std::string& headingText, const std::string& pitchText, double pi);

}  // namespace vpm
