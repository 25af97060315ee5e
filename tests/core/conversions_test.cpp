// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

using namespace vpm;

namespace {

// The conversions must not follow the process locale. ctest runs this suite a second time under
// a comma-decimal locale (LC_ALL=de_DE.UTF-8), which is taken up here as a GUI toolkit takes it
// up at start-up; VPM_TEST_DECIMAL_POINT says which decimal point that locale must give, so the
// run fails when the locale is not installed instead of passing in the C locale.
class ProcessLocaleFromTheEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr)
        << "the locale of LC_ALL=" << std::getenv("LC_ALL") << " is not installed";
    if (const char* expected = std::getenv("VPM_TEST_DECIMAL_POINT")) {
      ASSERT_STREQ(std::localeconv()->decimal_point, expected)
          << "the locale of LC_ALL=" << std::getenv("LC_ALL") << " is not installed";
    }
  }
};

[[maybe_unused]] ::testing::Environment* const kProcessLocale =
    ::testing::AddGlobalTestEnvironment(new ProcessLocaleFromTheEnvironment);

}  // namespace

TEST(Conversions, ValParsesTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12},  {"", 0},         {"abc", 0},     {"  -3.5x", -3.5}, {"1 2 3", 123},   {"1.5.6", 1.5},
      {"&H1F", 31},   {"&HFFFF", -1},  {"&O17", 15},   {"2E3", 2000},     {"2e", 2},        {"+7", 7},
      {".5", 0.5},    {"0045", 45},    {"\t9\n", 9},   {"-", 0},          {"1,5", 1},       {"255 ", 255},
      {"1800.707107", 1800.707107},    {"-0045.7", -45.7}, {"1.5D2", 150},   {"5.", 5},        {"1e-400", 0},
      {"-1e-400", 0}, {"0.000000001", 1e-9},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Conversions, IntegerConversionsRoundHalvesToEven) {
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.4, 0}, {359.5, 360}};
  for (const auto& c : cases) {
    EXPECT_EQ(CInt(c.in), c.out) << c.in;
    EXPECT_EQ(CLng(c.in), c.out) << c.in;
  }
  EXPECT_EQ(CInt(32767.4), 32767);
  try {
    CInt(32767.5);
    FAIL() << "expected overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 6);
    EXPECT_EQ(e.description(), "Overflow");
  }
}

TEST(Conversions, FormatPatterns) {
  struct Case {
    double x;
    const char* pattern;
    const char* out;
  } cases[] = {
      {7, "000", "007"},           {1234, "000", "1234"},        {2.5, "000", "003"},
      {-4, "000", "-004"},         {0.05, "0.0", "0.1"},         {12.34, "0.0", "12.3"},
      {-0.04, "0.0", "0.0"},       {1.0, "0.000000", "1.000000"}, {-2.3456789, "0.000000", "-2.345679"},
      {0.0000005, "0.000000", "0.000001"}, {12.3, "0000.0", "0012.3"}, {-45.67, "0000.0", "-0045.7"},
      {9999.96, "0000.0", "10000.0"}, {2.675, "0.00", "2.68"},    {0, "0000.0", "0000.0"},
      {1800.7071067811865, "0.000000", "1800.707107"}, {199.42265, "0.000000", "199.422650"},
      {179, "0000.0", "0179.0"},     {0.25, "0.0", "0.3"},         {1234567.891, "0.0", "1234567.9"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.x, c.pattern), c.out) << c.x << " " << c.pattern;
}

TEST(Conversions, StrGivesNonNegativeNumbersALeadingBlank) {
  EXPECT_EQ(Str(int64_t{5}), " 5");
  EXPECT_EQ(Str(0), " 0");
  EXPECT_EQ(Str(-5), "-5");
  EXPECT_EQ(Str(0.5), " .5");
  EXPECT_EQ(Str(-0.25), "-.25");
  EXPECT_EQ(Str(1.0 / 3.0), " .333333333333333");
  EXPECT_EQ(CStr(0.5), "0.5");
  EXPECT_EQ(CStr(123.0), "123");
  EXPECT_EQ(CStr(1e16), "1E+16");
  EXPECT_EQ(CStr(1.5e-20), "1.5E-20");
  EXPECT_EQ(CStr(-2.5e100), "-2.5E+100");
  EXPECT_EQ(CStr(7.0), "7");
  EXPECT_EQ(CStr(1234.5678), "1234.5678");
  EXPECT_EQ(CStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(Str(89.9), " 89.9");
  EXPECT_EQ(CStr(int64_t{-7}), "-7");
}

TEST(Conversions, CDblRefusesTextThatIsNotANumber) {
  EXPECT_DOUBLE_EQ(CDbl(" 12.5 "), 12.5);
  EXPECT_DOUBLE_EQ(CDbl("+5"), 5);
  EXPECT_DOUBLE_EQ(CDbl("\t-3e2"), -300);
  EXPECT_DOUBLE_EQ(CDbl("1e-400"), 0);
  for (const char* bad : {"", "12a", "abc", " ", "1,5", "0x10", "1.5.6"}) {
    try {
      CDbl(bad);
      FAIL() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 13) << bad;
    }
  }
}

TEST(Conversions, NumbersBeyondTheDoubleRangeOverflow) {
  for (const char* text : {"1e400", "-1e400", "123456789e301"}) {
    for (bool val : {true, false}) {
      try {
        val ? Val(text) : CDbl(text);
        FAIL() << text;
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 6) << text;
      }
    }
  }
}

TEST(Conversions, ACountIsANumberNotBelowZero) {
  const std::pair<const char*, bool> cases[] = {
      {"0", true},   {"12", true},  {" 6 ", true},    {"3.0", true},     {"1e10", true}, {"", false},
      {"abc", false}, {"-1", false}, {" six", false}, {"12abc", false}, {"-", false}};
  for (const auto& [text, count] : cases) EXPECT_EQ(IsCountText(text), count) << '"' << text << '"';
}

TEST(Conversions, RuntimeErrorDescriptions) {
  struct Case {
    int n;
    const char* d;
  } cases[] = {{53, "File not found"},   {70, "Permission denied"}, {75, "Path/File access error"},
               {76, "Path not found"},   {61, "Disk full"},         {13, "Type mismatch"},
               {6, "Overflow"},          {58, "File already exists"}};
  for (const auto& c : cases) EXPECT_EQ(RuntimeError(c.n).description(), c.d);
}

TEST(Conversions, CaseAndSearchHelpersUseTheWindowsCodePage) {
  EXPECT_EQ(UCase("abc\xe9\xff"), "ABC\xc9\x9f");
  EXPECT_EQ(LCase("ABC\xc9"), "abc\xe9");
  EXPECT_TRUE(EqualsNoCase("Dune.SCN", "dune.scn"));
  EXPECT_EQ(InStr(1, "a=b=c", "="), 2u);
  EXPECT_EQ(InStr(3, "a=b=c", "="), 4u);
  EXPECT_EQ(InStr(6, "a=b=c", "="), 0u);
  EXPECT_EQ(InStrRev("a\\b\\c", "\\"), 4u);
  EXPECT_EQ(Mid("abcdef", 3, 2), "cd");
  EXPECT_EQ(Mid("abc", 9), "");
  EXPECT_EQ(Trim("  a b  "), "a b");
}
