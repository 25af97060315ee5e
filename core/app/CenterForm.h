// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Centring a form on the screen, in the classic runtime's twip arithmetic.
#include <optional>

namespace vpm {

/// The left edge (or, with heights, the top edge) in twips that centres a form of `formTwips` on
/// a screen of `screenTwips`. Both values are first rounded to whole twips (halves to even) and
/// subtracted: a difference below 1 gives 0, else half the difference, which may end in .5.
/// The arithmetic is 32-bit: today's screens are wider than 16-bit twips can hold (2,185 px and
/// more at 15 twips per pixel). Returns nothing when even that overflows: the caller then leaves
/// the form where it is, as the original ignores that error.
std::optional<double> CenteredEdgeTwips(double screenTwips, double formTwips);

}  // namespace vpm
