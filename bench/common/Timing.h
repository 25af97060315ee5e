// SPDX-License-Identifier: GPL-3.0-or-later
// Wall time of one call and the median of several, for the benchmarks that time in-process work.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace vpm::bench {

inline double Seconds(const std::function<void()>& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace vpm::bench
