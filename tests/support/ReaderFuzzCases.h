// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fuzz cases for the readers that take files from outside besides the INI engine: the PRJ viewer
// and the PRJ edit, the TGA reader of the texture compiler stand-in, and a whole processing run
// of `vpm process` on a project made from the input. Each returns "" when every check holds, else
// what went wrong. Shared by the libFuzzer targets (fuzz/) and the regression test that replays
// the inputs they keep (tests/core/readerfuzzregression_test.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

namespace vpm::test {

class TempDir;

/// The input's first byte picks which PRJ fields the edit writes, the rest is the PRJ file. The
/// viewer shows all sixteen lines of a file long enough for every field and otherwise says why
/// it stopped; the edit keeps the file's length and every byte outside the fields it writes,
/// and changes nothing when it refuses. `folder` is a native folder for the file.
std::string RunPrjFuzzCase(const uint8_t* data, size_t size, const std::string& folder);

/// The input is a TGA file. A file read as good gives an image of its size that is written and
/// read back unchanged, and (when small) goes through the texture encoders; a refused file
/// gives a reason.
std::string RunTgaFuzzCase(const uint8_t* data, size_t size);

/// The input's first byte picks the options of the run (Sound INI present or not, fog, ambient,
/// sun, start gate); the rest is the SCN text, then optionally the INI text and the Sound INI
/// text, separated by lines "%%%%" (a part left out keeps the small valid fixture's file). One
/// `vpm process` run goes over the project in `world` (an installation is registered there at
/// the first case), and the no-loss rule is checked (see PipelineFuzzCase.cpp).
std::string RunPipelineFuzzCase(const uint8_t* data, size_t size, const TempDir& world);

}  // namespace vpm::test
