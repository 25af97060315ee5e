// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The masked edit boxes of the original as line edits. A box with a mask types as a classic
// masked edit box does: every place of the mask is shown (a blank place as "_"), a typed
// character overwrites the place at the cursor and the cursor skips the mask's literal ".",
// typing "." jumps past it, Backspace and Delete blank a place instead of closing the gap, and
// typing over a selection blanks it and fills it from its start. Numbers in the boxes always use
// the dot and no grouping, whatever the user's locale; a comma typed or pasted into a box with a
// decimal point is taken as that point.
#include <QString>

class QLineEdit;

namespace vpm::ui {

/// Mask of `digits` digit places ("###"): a whole number of up to that many digits, or nothing.
void SetDigitsMask(QLineEdit& box, int digits);

/// Mask "####.#" style: `intDigits` places before the literal point and `decimals` after it. The
/// first place also takes a sign, so that a negative number read from a file can be shown and
/// typed ("-045.7").
void SetFixedPointMask(QLineEdit& box, int intDigits, int decimals);

/// No mask, a number only: an optional sign, digits, one optional point (sun heading, pitch).
/// Like a classic masked box without a mask, it types as a plain text box.
void SetDecimalInput(QLineEdit& box);

/// Puts a text given by the program into a box. A masked box shows it in its mask, dropping
/// leading zeros the mask has no place for ("-0045.7" is shown as "-045.7"). A text the mask
/// cannot hold whole (a number with more integer digits than places) is shown as it is, with the
/// box typing as a plain number box until the program gives a text that fits, so that no digit
/// read from a file is lost. Any other line edit just takes the text.
void SetBoxText(QLineEdit& box, const QString& text);

/// The text the program reads from a box. A masked box leaves out its blank places, and its
/// literals when no place after them is filled: "0___._" reads "0", "12__.5" reads "12.5" and
/// "____._" reads nothing. Any other line edit gives its text.
QString BoxText(const QLineEdit& box);

}  // namespace vpm::ui
