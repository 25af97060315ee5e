// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the TGA reader of the texture compiler stand-in and the encoders a texture
// read goes through (see tests/support/ReaderFuzzCases.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ReaderFuzzCases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string failure = vpm::test::RunTgaFuzzCase(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "TGA fuzz check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
