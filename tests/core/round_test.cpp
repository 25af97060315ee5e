// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>

#include "runtime/UnexpectedError.h"

using namespace vpm;

namespace {

TEST(Round, HalvesGoToEvenAtTheGivenDecimals) {
  struct Case {
    double x;
    int decimals;
    double expected;
  } cases[] = {{2.5, 0, 2},      {3.5, 0, 4},         {-2.5, 0, -2},     {12.25, 1, 12.2},   {12.75, 1, 12.8},
               {12.34, 1, 12.3}, {7, 1, 7},           {-0.05, 1, -0.0},  {0.125, 2, 0.12},   {0.375, 2, 0.38},
               {359.96, 1, 360}, {89.94999, 1, 89.9}, {1e300, 6, 1e300}, {-1e300, 1, -1e300}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Round(c.x, c.decimals), c.expected) << c.x << " " << c.decimals;
  EXPECT_TRUE(std::isnan(Round(std::numeric_limits<double>::quiet_NaN(), 1)));
  EXPECT_TRUE(std::isinf(Round(HUGE_VAL, 1)));
}

TEST(UnexpectedError, TheTwoMessageForms) {
  EXPECT_EQ(UnexpectedErrorText("ValidateProjectFiles", RuntimeError(53)),
            "Unexpected error in ValidateProjectFiles: File not found ( 53)");
  EXPECT_EQ(UnexpectedErrorBlock("CheckForSound", RuntimeError(70)),
            "Unexpected error in CheckForSound \n\n 70 - Permission denied");
  EXPECT_EQ(UnexpectedErrorText("X", RuntimeError(-5, "odd")), "Unexpected error in X: odd (-5)");
}

TEST(UnexpectedError, CurrentErrorNamesWhatWasThrown) {
  auto caught = [](auto thrower) {
    try {
      thrower();
    } catch (...) {
      return CurrentError().number();
    }
    return 0;
  };
  EXPECT_EQ(caught([] { throw RuntimeError(76); }), 76);
  EXPECT_EQ(caught([] { throw std::bad_alloc(); }), 7);
  EXPECT_EQ(caught([] { throw std::logic_error("x"); }), 51);
}

}  // namespace
