#pragma once
// Centring a form on the screen, in the classic runtime's twip arithmetic.
#include <optional>

namespace vpm {

/// The left edge (or, with heights, the top edge) in twips that centres a form of `formTwips` on
/// a screen of `screenTwips`. Both values are first rounded to 16-bit integers (halves to even)
/// and subtracted in 16-bit arithmetic: a difference below 1 gives 0, else half the difference,
/// which may end in .5. Returns nothing when the 16-bit arithmetic overflows: the caller then
/// leaves the form where it is, as the original ignores that error.
std::optional<double> CenteredEdgeTwips(double screenTwips, double formTwips);

}  // namespace vpm
