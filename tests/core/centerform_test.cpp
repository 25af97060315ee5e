// Centring a form: 16-bit twip arithmetic, halves, narrow screens and overflow.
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
                             // The largest 16-bit screen still centres; a wider one overflows and changes nothing.
                             Case{32767, 0, 16383.5}, Case{32767.5, 0, std::nullopt}, Case{38400, 9255, std::nullopt},
                             // The difference itself overflows 16 bits.
                             Case{32000, -2000, std::nullopt}, Case{-32768, 1, std::nullopt}, Case{-32767, 1, 0.0}));

}  // namespace
