// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fuzz case for the INI engine: the input's first byte picks the names and buffer sizes, the
// rest is an INI file. It is parsed, read and written through the profile functions and the
// IniStore, and checked: no read writes past its buffer, a value written reads back, an edit
// changes only the bytes it means to change. Shared by the libFuzzer target and the regression
// test that replays the inputs the fuzzer found.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vpm::test {

/// Runs the case in `folder` (a native folder reachable through a drive). Returns "" when every
/// check holds, else what went wrong.
std::string RunIniFuzzCase(const uint8_t* data, size_t size, const std::string& folder);

}  // namespace vpm::test
