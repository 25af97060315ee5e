// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/SunTarget.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/RuntimeError.h"

using namespace vpm;

namespace {

const double kPi = 4.0 * std::atan(1.0);

TEST(SunTarget, HeadingAndPitchGiveThePointTheSunShinesAt) {
  struct Case {
    const char* heading;
    const char* pitch;
    const char* target;
  } cases[] = {
      {"0", "45", "1800.000000,199.000000,801.000000"},
      {"90", "30", "1801.000000,199.422650,800.000000"},
      {"180", "0", "1800.000000,200.000000,799.000000"},
      {"270", "0", "1799.000000,200.000000,800.000000"},
      {"315", "45", "1799.292893,199.000000,800.707107"},
      {"0.0", "0.0", "1800.000000,200.000000,801.000000"},
      {"", "", "1800.000000,200.000000,801.000000"},             // empty boxes read as 0
      {"90abc", "30 deg", "1801.000000,199.422650,800.000000"},  // the leading number of the text
      {"89.9", "89.9", "1800.999998,-372.957213,800.001745"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SunTargetPosition(c.heading, c.pitch, kPi), c.target) << c.heading << " / " << c.pitch;
}

TEST(SunTarget, AnglesAreRoundedToOneDecimalHalvesToEven) {
  EXPECT_EQ(SunTargetPosition("12.25", "0", kPi), SunTargetPosition("12.2", "0", kPi));
  EXPECT_EQ(SunTargetPosition("12.75", "0", kPi), SunTargetPosition("12.8", "0", kPi));
  EXPECT_NE(SunTargetPosition("12.25", "0", kPi), SunTargetPosition("12.3", "0", kPi));
  EXPECT_EQ(SunTargetPosition("0", "30.05", kPi), SunTargetPosition("0", "30.0", kPi)) << "30.05 is below the half";
}

TEST(SunTarget, ANumberTooLargeForTheSunIsAnOverflow) {
  try {
    SunTargetPosition("1e999", "0", kPi);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 6);
  }
}

}  // namespace
