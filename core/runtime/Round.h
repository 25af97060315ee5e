// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Round(x, decimals) of the classic runtime: halves go to the even neighbour.
namespace vpm {

/// Rounds x to `decimals` places after the point, halves to even (Round(2.25, 1) = 2.2,
/// Round(2.35, 1) = 2.4 as far as the binary value allows). Values too large to carry decimals
/// come back unchanged; NaN stays NaN.
double Round(double x, int decimals);

}  // namespace vpm
