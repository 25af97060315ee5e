#pragma once
// The masked edit boxes of the original as line edits that accept only what the mask allows
// while the user types; text set by the program is taken as it is.
class QLineEdit;

namespace vpm::ui {

/// Mask of `digits` digit places ("###"): up to that many digits, nothing else.
void SetDigitsMask(QLineEdit& box, int digits);

/// Mask "####.#" style: an optional sign, up to `intDigits` digits, an optional point and up to
/// `decimals` digits after it.
void SetFixedPointMask(QLineEdit& box, int intDigits, int decimals);

/// No mask, a number only: an optional sign, digits, one optional point (sun heading, pitch).
void SetDecimalInput(QLineEdit& box);

}  // namespace vpm::ui
