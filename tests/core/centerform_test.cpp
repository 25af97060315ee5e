// SPDX-License-Identifier: GPL-3.0-or-later
// Centring a form: twip arithmetic, halves, narrow and wide screens, overflow.
#include "app/CenterForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

struct Case {
  double screen;
  double form;
  std::optional<double> edge;
};

class CenterFormTest : public ::testing::TestWithParam<Case> {};

TEST_P(CenterFormTest, GivesTheClassicEdge) {
  const Case& c = GetParam();
  std::optional<double> got = vpm::CenteredEdgeTwips(c.screen, c.form);
  ASSERT_EQ(got.has_value(), c.edge.has_value()) << c.screen << " - " << c.form;
  if (c.edge) {
    EXPECT_DOUBLE_EQ(*got, *c.edge) << c.screen << " - " << c.form;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CenterFormTest,
                         ::testing::Values(
                             // 1024 x 768 screen, the main window: even and odd differences.
                             Case{15360, 9255, 3052.5}, Case{11520, 8070, 1725}, Case{15360, 9256, 3052},
                             // Screen narrower than or as wide as the form: Left 0, never negative.
                             Case{9000, 9255, 0.0}, Case{9255, 9255, 0.0}, Case{9256, 9255, 0.5}, Case{9257, 9255, 1.0},
                             // Each value is rounded to an integer first, halves to even.
                             Case{1000.5, 0, 500.0}, Case{1001.5, 0, 501.0}, Case{1000, 0.5, 500.0},
                             Case{1000, 1.5, 499.0},
                             // Screens wider than 16-bit twips hold (2,185 px and more) still centre: 2560 x 1440
                             // and 3840 x 2160 (4K), width and height, and the first such width.
                             Case{38400, 9255, 14572.5}, Case{21600, 8070, 6765}, Case{57600, 9255, 24172.5},
                             Case{32400, 8070, 12165}, Case{32775, 9255, 11760}, Case{32767, 0, 16383.5},
                             Case{32767.5, 0, 16384}, Case{32000, -2000, 17000},
                             // Beyond 32 bits nothing changes.
                             Case{2147483648.0, 0, std::nullopt}, Case{2147483647.0, -1, std::nullopt},
                             Case{-2147483648.0, 1, std::nullopt}, Case{-2147483647.0, 1, 0.0}));

}  // namespace
