// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/ScnDataLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/FormView.h"
#include "ini/FString.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"

using namespace vpm;

namespace {

using Strings = std::vector<std::string>;

TEST(ScnDataLists, StemIsTheFileNameBeforeItsNumber) {
  struct Case {
    const char* slt;
    const char* stem;
  } cases[] = {{"Rock.slt", "Rock"},
               {"SLTFiles\\Rock_TD_002.slt", "Rock"},
               {"C:\\Models\\Big.Tree.slt", "Big.Tree"},
               {"Hay_TD_x_TD_1.slt", "Hay"},
               {"rock_td_002.slt", "rock_td_002"},  // the marker is matched in capitals only
               {"  Ramp.Slt ", "Ramp"},
               {"NoDot", "NoDot"}};
  for (const Case& c : cases) EXPECT_EQ(SltStem(c.slt), c.stem) << c.slt;
}

TEST(ScnDataLists, ModelsSharingAFileAreNumberedInModelOrder) {
  // Models 1, 4 and 7 use Rock.slt, model 2 Tree.slt (model 3 is no SLT model).
  const ScnDataLists l = BuildScnDataLists({{1, "Rock"}, {2, "Tree"}, {4, "Rock"}, {7, "Rock"}});
  EXPECT_EQ(l.found, (Strings{"Rock|001", "Rock|004", "Rock|007", "Tree|002"}));
  EXPECT_EQ(l.numbered, (Strings{"Rock|001|001", "Rock|004|002", "Rock|007|003", "Tree|002|001"}));
  EXPECT_EQ(l.references, (Strings{"001|SLTFiles\\Rock_TD_001.slt", "002|SLTFiles\\Tree_TD_001.slt",
                                   "004|SLTFiles\\Rock_TD_002.slt", "007|SLTFiles\\Rock_TD_003.slt"}));
  EXPECT_EQ(l.newNames, (Strings{"SLTFiles\\Rock_TD_001.slt", "SLTFiles\\Rock_TD_002.slt", "SLTFiles\\Rock_TD_003.slt",
                                 "SLTFiles\\Tree_TD_001.slt"}));
}

TEST(ScnDataLists, StemsEqualButForCaseShareTheirNumbersAndKeepTheirSpelling) {
  const ScnDataLists l = BuildScnDataLists({{5, "rock"}, {9, "Rock"}});
  EXPECT_EQ(l.references, (Strings{"005|SLTFiles\\rock_TD_001.slt", "009|SLTFiles\\Rock_TD_002.slt"}));
}

TEST(ScnDataLists, FromModel1000OnTheTextOrderCounts) {
  const ScnDataLists l = BuildScnDataLists({{101, "Rock"}, {1000, "Rock"}});
  EXPECT_EQ(l.found, (Strings{"Rock|1000", "Rock|101"}));
  EXPECT_EQ(l.references, (Strings{"1000|SLTFiles\\Rock_TD_001.slt", "101|SLTFiles\\Rock_TD_002.slt"}));
}

TEST(ScnDataLists, ListsSortWithoutRegardToCase) {
  const ScnDataLists l = BuildScnDataLists({{1, "b"}, {2, "A"}, {3, "a_x"}});
  EXPECT_EQ(l.found, (Strings{"A|002", "a_x|003", "b|001"}));
  EXPECT_EQ(l.newNames, (Strings{"SLTFiles\\A_TD_001.slt", "SLTFiles\\a_x_TD_001.slt", "SLTFiles\\b_TD_001.slt"}));
}

// As a Windows sorted list box: signs before digits before letters, and a stem before the longer
// stems it begins (its "|" first).
TEST(ScnDataLists, ListsSortSignsBeforeDigitsBeforeLetters) {
  const ScnDataLists l = BuildScnDataLists({{1, "Rock"}, {2, "RockA"}, {3, "Rock_B"}});
  EXPECT_EQ(l.found, (Strings{"Rock|001", "Rock_B|003", "RockA|002"}));
  EXPECT_EQ(l.numbered, (Strings{"Rock|001|001", "Rock_B|003|001", "RockA|002|001"}));

  const ScnDataLists d = BuildScnDataLists({{1, "rockb"}, {2, "Rock2"}, {3, "Rock_2"}, {4, "Rock"}, {5, "Rock10"}});
  EXPECT_EQ(d.found, (Strings{"Rock|004", "Rock_2|003", "Rock10|005", "Rock2|002", "rockb|001"}));
  EXPECT_EQ(d.newNames,
            (Strings{"SLTFiles\\Rock_2_TD_001.slt", "SLTFiles\\Rock_TD_001.slt", "SLTFiles\\Rock10_TD_001.slt",
                     "SLTFiles\\Rock2_TD_001.slt", "SLTFiles\\rockb_TD_001.slt"}));
  for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
           {"Rock|001", "Rock_B|003"}, {"Rock_B|003", "RockA|002"}, {"a-b", "a1"}, {"a9", "aA"}, {"ab", "AC"}})
    EXPECT_TRUE(ListSortsBefore(a, b) && !ListSortsBefore(b, a)) << a << " before " << b;
}

TEST(ScnDataLists, SortKeepsTheOrderOfTheSortKeys) {
  // Texts of letters in both cases, digits, signs, "|", bytes above 127 and prefixes of each
  // other, against a stable sort by ListSortKey; in order already, reversed, and mixed.
  const char alphabet[] = {'a', 'A', 'b', 'Z', '0', '9', '_', '|', '-', ' ', '\xE9', '\xC9', '\x80'};
  Strings items;
  unsigned r = 7;
  for (int i = 0; i < 400; ++i) {
    std::string text;
    for (int n = 0; n < 1 + i % 5; ++n) {
      r = r * 1103515245u + 12345u;
      text += alphabet[(r >> 16) % sizeof alphabet];
    }
    items.push_back(text);
  }
  Strings expected = items;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return ListSortKey(a) < ListSortKey(b); });
  Strings reversed(expected.rbegin(), expected.rend());
  for (Strings* list : {&items, &expected}) {
    Strings sorted = *list;
    SortAsListBox(sorted);
    EXPECT_EQ(sorted, expected);
  }
  Strings fromReversed = reversed, expectedFromReversed = reversed;
  std::stable_sort(expectedFromReversed.begin(), expectedFromReversed.end(),
                   [](const std::string& a, const std::string& b) { return ListSortKey(a) < ListSortKey(b); });
  SortAsListBox(fromReversed);
  EXPECT_EQ(fromReversed, expectedFromReversed);
}

TEST(ScnDataLists, NoSltModelsGiveEmptyLists) {
  const ScnDataLists l = BuildScnDataLists({});
  EXPECT_TRUE(l.found.empty() && l.numbered.empty() && l.references.empty() && l.newNames.empty());
}

// The lists as the element rules make them (GetElement and Format on every item), for a table of
// stems: letter cases, a "|" inside a stem, an empty stem, a stem past GetElement's 16-bit limit,
// a thousand models sharing a file, model numbers past 999.
TEST(ScnDataLists, ListsAreWhatTheElementRulesGive) {
  auto reference = [](const std::vector<std::pair<int, std::string>>& models) {
    ScnDataLists out;
    for (const auto& [number, stem] : models) out.found.push_back(stem + "|" + Format(number, "000"));
    SortAsListBox(out.found);
    int counter = 1;
    for (size_t j = 0; j < out.found.size(); ++j) {
      const std::string& a = out.found[j];
      const std::string b = j + 1 < out.found.size() ? out.found[j + 1] : std::string();
      out.numbered.push_back(a + "|" + Format(counter, "000"));
      counter = UCase(GetElement(a, "|", 0)) == UCase(GetElement(b, "|", 0)) ? counter + 1 : 1;
    }
    SortAsListBox(out.numbered);
    for (const std::string& item : out.numbered)
      out.references.push_back(GetElement(item, "|", 1) + "|SLTFiles\\" + GetElement(item, "|", 0) + "_TD_" +
                               GetElement(item, "|", 2) + ".slt");
    SortAsListBox(out.references);
    for (const std::string& item : out.references) out.newNames.push_back(GetElement(item, "|", 1));
    SortAsListBox(out.newNames);
    return out;
  };
  const std::vector<std::string> stems = {"Rock", "rock", "ROCK", "Tree", "a|b", "", "Hay", std::string(40000, 'x')};
  std::vector<std::pair<int, std::string>> models;
  for (int n = 1; n <= 2400; ++n) models.emplace_back(n * 7, n <= 1000 ? "Shared" : stems[static_cast<size_t>(n) % stems.size()]);
  MessageRecorder messages;
  ScopedMessenger scope{&messages};
  const ScnDataLists expected = reference(models);
  const size_t reportsBefore = messages.messages.size();
  ASSERT_GT(reportsBefore, 0u);  // the over-long stem is there
  const ScnDataLists got = BuildScnDataLists(models);
  EXPECT_EQ(got.found, expected.found);
  EXPECT_EQ(got.numbered, expected.numbered);
  EXPECT_EQ(got.references, expected.references);
  EXPECT_EQ(got.newNames, expected.newNames);
  // The over-long stem's element errors are reported as often as the element rules report them.
  EXPECT_EQ(messages.messages.size(), 2 * reportsBefore);
}

// The sort against a stable sort by ListSortKey on lists whose items share a beginning (in
// either case, as the new names share "SLTFiles\\"), end just before, at and after the eight
// bytes that follow it, differ in case only (equal items keep their order) or are empty.
TEST(ScnDataLists, SortKeepsTheOrderOfTheSortKeysAfterACommonBeginning) {
  const char alphabet[] = {'a', 'A', 'b', '0', '9', '_', '|', '\\', '.', '\xE9', '\xC9'};
  unsigned r = 11;
  const auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  for (const std::string& begin : {std::string(), std::string("SLTFiles\\"), std::string("x")}) {
    for (int round = 0; round < 6; ++round) {
      Strings items;
      for (int i = 0; i < 300; ++i) {
        std::string text = begin;
        for (char& c : text)
          if (next(2)) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const unsigned length = round == 5 && i == 0 && begin.empty() ? 0 : 6 + next(6);  // around 8
        for (unsigned n = 0; n < length; ++n) text += alphabet[next(round < 3 ? 3 : sizeof alphabet)];
        items.push_back(text);
      }
      if (round == 4) items.push_back(begin);  // the beginning alone
      Strings expected = items;
      std::stable_sort(expected.begin(), expected.end(),
                       [](const std::string& a, const std::string& b) { return ListSortKey(a) < ListSortKey(b); });
      Strings sorted = items;
      SortAsListBox(sorted);
      EXPECT_EQ(sorted, expected) << "beginning \"" << begin << "\", round " << round;
    }
  }
}

// The stem as the element rules give it, around GetElement's 16-bit limit too (which reports).
TEST(ScnDataLists, StemIsWhatTheElementRulesGive) {
  std::vector<std::string> values = {
      "Rock_TD_002.slt",       "_TD_.slt",        "a_TD_", "_TD", "x_TD_y_TD_z", "  _TD_x  ",
      "C:\\M\\Big_TD_1.x.slt", "A_td_1_TD_2.slt", ""};
  for (size_t n : {32766, 32767, 32768, 32771})
    for (const std::string& tail : {std::string(".slt"), std::string("_TD_1.slt")})
      values.push_back(std::string(n, 'q') + tail);
  for (const std::string& v : values) {
    MessageRecorder oldRec, newRec;
    std::string expected, got;
    {
      ScopedMessenger scope(&oldRec);
      expected = GetElement(GetFileNameNoExt(v), "_TD_", 0);
    }
    {
      ScopedMessenger scope(&newRec);
      got = SltStem(v);
    }
    EXPECT_EQ(got, expected) << v.substr(0, 40) << " (" << v.size() << ")";
    EXPECT_EQ(newRec.Texts(), oldRec.Texts()) << v.substr(0, 40) << " (" << v.size() << ")";
  }
}

}  // namespace
