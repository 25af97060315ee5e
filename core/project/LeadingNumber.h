// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number a typed text stands for, for the option boxes' range rules.
#include <string>

namespace vpm {

/// The leading number of a text (Val); a number too large for a double (Val's overflow) counts
/// as infinitely large with its sign, so a range rule can clamp it instead of failing.
double LeadingNumber(const std::string& text);

}  // namespace vpm
