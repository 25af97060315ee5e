// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileText.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using vpm::platform::ProfileText;
using namespace std::string_literals;

namespace {

using Strings = std::vector<std::string>;

struct ReadCase {
  std::string file, section, key;
  std::optional<std::string> expected;
};

void CheckReads(const std::vector<ReadCase>& cases) {
  for (const auto& c : cases) {
    ProfileText text(c.file);
    EXPECT_EQ(text.Value(c.section, c.key), c.expected) << "file: " << c.file << "\nget(" << c.section << ", " << c.key << ")";
  }
}

TEST(ProfileText, ValuesAreTrimmedAndSplitAtTheFirstEquals) {
  CheckReads({
      {"[S]\r\nkey = value \r\n", "S", "key", "value"},
      {"[S]\r\nkey\t=\v in ner \f\r\n", "S", "key", "in ner"},
      {"[S]\r\nkey=a=b\r\n", "S", "key", "a=b"},
      {"[S]\r\nkey=abc ; x\r\n", "S", "key", "abc ; x"},
      {"[S]\r\nkey=x#y\r\n", "S", "key", "x#y"},
      {"[S]\r\nkey=\r\n", "S", "key", ""},
      {"[S]\r\nkey=   \r\n", "S", "key", ""},
      {"[S]\r\njustkey\r\n", "S", "justkey", std::nullopt},
      {"[S]\r\n;c=1\r\n", "S", ";c", "1"},
      {"[S]\r\n#c=1\r\n", "S", "#c", "1"},
      {"[S]\r\nk=ab\0cd\r\nn=2\r\n"s, "S", "k", "ab"},
      {"[S]\r\nk=ab\0cd\r\nn=2\r\n"s, "S", "n", "2"},
      {"[S]\r\nk=1\r\n", "S", "", std::nullopt},
      {"[S]\r\n=1\r\n", "S", "", std::nullopt},
  });
}

TEST(ProfileText, OnePairOfEqualQuotesIsRemoved) {
  CheckReads({
      {"[S]\r\nkey=\"abc\"\r\n", "S", "key", "abc"},
      {"[S]\r\nkey='abc'\r\n", "S", "key", "abc"},
      {"[S]\r\nkey = \"abc\" \r\n", "S", "key", "abc"},
      {"[S]\r\nkey=\" abc \"\r\n", "S", "key", " abc "},
      {"[S]\r\nkey=\"abc\r\n", "S", "key", "\"abc"},
      {"[S]\r\nkey=abc\"\r\n", "S", "key", "abc\""},
      {"[S]\r\nkey=\"abc'\r\n", "S", "key", "\"abc'"},
      {"[S]\r\nkey=\"a\"b\"\r\n", "S", "key", "a\"b"},
      {"[S]\r\nkey=\"\"abc\"\"\r\n", "S", "key", "\"abc\""},
      {"[S]\r\nkey=\"\"\r\n", "S", "key", ""},
      {"[S]\r\nkey=\"\r\n", "S", "key", "\""},
      {"[S]\r\n\"key\"=v\r\n", "S", "\"key\"", "v"},
      {"[S]\r\n\"key\"=v\r\n", "S", "key", std::nullopt},
  });
}

TEST(ProfileText, NamesIgnoreCaseAndOuterBlanksButNotInnerOnes) {
  CheckReads({
      {"[Sect]\r\nMyKey=1\r\n", "SECT", "mykey", "1"},
      {"[Sect]\r\nMyKey=1\r\n", "  sect ", "\tMYKEY ", "1"},
      {"[S]\r\nmy  key=1\r\n", "S", "my key", std::nullopt},
      {"[my  sect]\r\nk=1\r\n", "my sect", "k", std::nullopt},
      {"[S]\r\n\xe9t\xe9=1\r\n", "S", "\xc9T\xc9", "1"},  // Windows-1252 letters
  });
}

TEST(ProfileText, FirstOfDuplicateSectionsAndKeysWins) {
  const std::string file = "[S]\r\na=1\r\na=2\r\n[T]\r\nt=1\r\n[s]\r\na=3\r\nb=4\r\n";
  CheckReads({
      {file, "S", "a", "1"},
      {file, "S", "b", std::nullopt},  // only in the later duplicate: unreadable
  });
  ProfileText text(file);
  EXPECT_EQ(text.KeyNames("S"), (Strings{"a", "a"}));
  EXPECT_EQ(text.SectionNames(), (Strings{"S", "T", "s"}));
}

TEST(ProfileText, HeadersAndLines) {
  CheckReads({
      {"[ Sounds ]\r\nk=1\r\n", "Sounds", "k", "1"},
      {"   [S]\r\nk=1\r\n", "S", "k", "1"},
      {"[T]x=1\r\n", "T", "x", std::nullopt},
      {"[a[b]c]\r\nk=1\r\n", "a[b]c", "k", "1"},
      {"[S]\r\n[T\r\nk=1\r\n", "S", "k", "1"},  // "[T" is a plain line of [S]
      {"[S]\r\n[T\r\nk=1\r\n", "T", "k", std::nullopt},
      {"top=1\r\n[S]\r\nk=1\r\n", "", "top", "1"},
      {"top=1\r\n[S]\r\nk=1\r\n", "", "k", std::nullopt},
      {"\r\n\r\n[S]\r\n\r\n\r\nk=1\r\n\r\n", "S", "k", "1"},
      {"[S]\nk=1\n", "S", "k", "1"},
      {"[S]\rk=1\r", "S", "k", "1"},
      {"[S]\r\nj=0\nk=1\rl=2", "S", "l", "2"},
      {"[S]\n\rk=1", "S", "k", "1"},
      {"[S]\r\nk=1", "S", "k", "1"},
      {"\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "1"},
      {"[S]\r\nk=\x80\xff\xe9\r\n", "S", "k", "\x80\xff\xe9"},
      {"[S\0X]\r\nk=1\r\n"s, "S", "k", std::nullopt},  // "[S" without "]" once the NUL ends the line
  });
  ProfileText top("top=1\r\n[S]\r\n");
  EXPECT_EQ(top.SectionNames(), Strings{"S"});
}

TEST(ProfileText, Listings) {
  ProfileText keys("[S]\r\nb=1\r\na=2\r\nc\r\n;x=1\r\n  ;y=2\r\n=3\r\n[T]\r\nt=1\r\n");
  EXPECT_EQ(keys.KeyNames("S"), (Strings{"b", "a"}));
  EXPECT_EQ(keys.KeyNames("s"), (Strings{"b", "a"}));
  EXPECT_TRUE(keys.KeyNames("missing").empty());

  ProfileText names("[B]\r\n[A]\r\n[ C ]\r\n[B]\r\n[]\r\n");
  EXPECT_EQ(names.SectionNames(), (Strings{"B", "A", "C", "B"}));
  EXPECT_TRUE(ProfileText("").SectionNames().empty());

  ProfileText lines("[S]\r\n  key1  =  v1  \r\nq=\"x\"\r\n  plain line \r\n#hash=1\r\n;comment\r\n\r\n  ;k=2\r\n[T]\r\n");
  EXPECT_EQ(lines.SectionLines("S"), (Strings{"key1=v1", "q=\"x\"", "plain line", "#hash=1"}));
  EXPECT_TRUE(lines.SectionLines("T").empty());
  EXPECT_TRUE(lines.SectionLines("U").empty());
}

struct WriteCase {
  const char* what;
  std::string before, section, key, value;
  std::optional<std::string> after;  // nullopt: the text does not change
};

TEST(ProfileText, SetString) {
  const std::vector<WriteCase> cases = {
      {"changes only that line, key as spelled", "[Sect]\r\nKey=v\r\n", "SECT", "KEY", "w", "[Sect]\r\nKey=w\r\n"},
      {"keeps every other byte", "; top\r\n[S]\r\n  a = 1 \r\n\r\nb=2\n[T]\r\nx=1",
       "S", "b", "3", "; top\r\n[S]\r\n  a = 1 \r\n\r\nb=3\n[T]\r\nx=1"},
      {"indented key with blanks", "[S]\r\n  a = 1 \r\n", "S", "a", "2", "[S]\r\na=2\r\n"},
      {"same value: no change", "[S]\r\nKey = value \r\n", "S", "key", "value", std::nullopt},
      {"leading blanks of the value go", "[S]\r\nk=1\r\n", "S", "k", "  v", "[S]\r\nk=v\r\n"},
      {"trailing blanks of the value stay", "[S]\r\nk=1\r\n", "S", "k", "v ", "[S]\r\nk=v \r\n"},
      {"empty value keeps the key", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
      {"quoted value is a different value", "[S]\r\nk=\"v\"\r\n", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"new key after last non-blank line", "[S]\r\na=1\r\n;end\r\n\r\n[T]\r\n", "S", "b", "2",
       "[S]\r\na=1\r\n;end\r\nb=2\r\n\r\n[T]\r\n"},
      {"new key in an empty section", "[S]\r\n\r\n[T]\r\n", "S", "b", "2", "[S]\r\nb=2\r\n\r\n[T]\r\n"},
      {"new key spelled as given, leading blanks gone", "[S]\r\n", "s", "  NewKey", "1", "[S]\r\nNewKey=1\r\n"},
      {"new key in the last section without a line end", "[S]\r\na=1", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
      {"new key in an LF file", "[S]\na=1\n[T]\n", "S", "b", "2", "[S]\na=1\nb=2\r\n[T]\n"},
      {"new key goes to the first duplicate", "[S]\r\na=1\r\n[S]\r\nb=1\r\n", "S", "b", "2",
       "[S]\r\na=1\r\nb=2\r\n[S]\r\nb=1\r\n"},
      {"new section at the end", "[S]\r\na=1\r\n", "N", "k", "v", "[S]\r\na=1\r\n[N]\r\nk=v\r\n"},
      {"new section after a missing line end", "[S]\r\na=1", "N", "k", "v", "[S]\r\na=1\r\n[N]\r\nk=v\r\n"},
      {"new section after a blank last line", "[S]\r\na=1\r\n\r\n", "N", "k", "v", "[S]\r\na=1\r\n\r\n[N]\r\nk=v\r\n"},
      {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"byte-order mark stays", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "2", "\xEF\xBB\xBF[S]\r\na=2\r\n"},
      {"byte-order mark only", "\xEF\xBB\xBF", "S", "a", "2", "\xEF\xBB\xBF[S]\r\na=2\r\n"},
      {"unnamed section", "top=1\r\n[S]\r\n", "", "top", "2", "top=2\r\n[S]\r\n"},
      {"new key in an empty unnamed section", "[S]\r\n", "", "top", "2", "top=2\r\n[S]\r\n"},
      {"NUL in the line", "[S]\r\nk=ab\0cd\r\n"s, "S", "k", "x", "[S]\r\nk=x\r\n"},
      {"a section name with blanks inside is its own section", "[my  s]\r\n", "my s", "k", "1",
       "[my  s]\r\n[my s]\r\nk=1\r\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProfileText(c.before).SetString(c.section, c.key, c.value), c.after) << c.what;
}

TEST(ProfileText, Deletions) {
  const std::string file = "; top\r\n[S]\r\na=1\r\nA=2\r\n; c\r\n\r\n[T]\r\nt=1\r\n[S]\r\nz=1\r\n";
  ProfileText text(file);
  EXPECT_EQ(text.DeleteKey("s", "a"), "; top\r\n[S]\r\nA=2\r\n; c\r\n\r\n[T]\r\nt=1\r\n[S]\r\nz=1\r\n");
  EXPECT_EQ(text.DeleteKey("S", "z"), std::nullopt);  // only in the later duplicate
  EXPECT_EQ(text.DeleteKey("S", "missing"), std::nullopt);
  EXPECT_EQ(text.DeleteKey("missing", "a"), std::nullopt);
  EXPECT_EQ(text.DeleteSection("S"), "; top\r\n[T]\r\nt=1\r\n[S]\r\nz=1\r\n");
  EXPECT_EQ(text.DeleteSection("T"), "; top\r\n[S]\r\na=1\r\nA=2\r\n; c\r\n\r\n[S]\r\nz=1\r\n");
  EXPECT_EQ(text.DeleteSection("missing"), std::nullopt);
  EXPECT_EQ(ProfileText("[S]\r\na=1").DeleteKey("S", "a"), "[S]\r\n");
  EXPECT_EQ(ProfileText("[A]\r\n[S]\r\na=1").DeleteSection("S"), "[A]\r\n");
}

// A text made by an edit of another and parsed from it (only the lines from the first changed
// byte on parsed again) reads and edits exactly as the same bytes parsed whole: every listing,
// every value asked for, and the bytes of the next edit, along runs of edits that append, insert
// in the middle, replace, delete, and meet CR, LF, a last line without an end, a byte-order mark,
// duplicates and names differing in case.
TEST(ProfileText, ATextParsedFromItsEditReadsAsTheSameTextParsedWhole) {
  struct Edit {
    enum Kind { Set, DeleteKey, DeleteSection } kind;
    std::string section, key, value;
  };
  auto set = [](std::string s, std::string k, std::string v) { return Edit{Edit::Set, s, k, v}; };
  auto keys = [&](const std::string& section, int from, int count) {
    std::vector<Edit> out;
    for (int i = from; i < from + count; ++i)
      out.push_back(set(section, "Key" + std::to_string(i), std::to_string(i * 7)));
    return out;
  };
  auto join = [](std::vector<std::vector<Edit>> parts) {
    std::vector<Edit> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Strings probeSections = {"", "A", "a", "B", "S1", "S2", "S3", "Dup", "none"};
  const Strings probeKeys = {"Key1", "KEY2", "Key3", "Key20", "x", "Same", "none"};
  struct Case {
    const char* name;
    std::string start;
    std::vector<Edit> edits;
  } cases[] = {
      {"appends to a new file", "", join({keys("S1", 1, 30), keys("S2", 1, 30), keys("S1", 31, 3)})},
      {"appends after a last line without an end", "[A]\r\nx=1", join({keys("A", 1, 5), keys("B", 1, 5)})},
      {"a text ending in a lone CR", "[A]\r\nx=1\r", join({keys("A", 1, 3), {set("A", "x", "2")}})},
      {"a lone CR that a deletion joins to a LF",
       "[A]\r\nk=1\rdel=1\n\n[B]\r\nz=1\r\n",
       {Edit{Edit::DeleteKey, "A", "del", ""}, set("A", "new", "v"), set("B", "y", "2")}},
      {"LF and CR line ends", "[A]\nx=1\n[B]\rKey1=2\r\r", join({keys("B", 2, 4), keys("A", 1, 4)})},
      {"a byte-order mark and lines before the first header", "\xEF\xBB\xBFtop=1\r\n[S1]\r\n",
       join({{set("", "Key1", "u")}, keys("S1", 1, 4), {set("", "Key2", "v")}})},
      {"inserts in the middle and trailing blank lines", "[S1]\r\nKey1=1\r\n\r\n\r\n[S2]\r\nKey1=2\r\n\r\n",
       join({keys("S1", 2, 5), keys("S2", 2, 5), keys("S3", 1, 2), keys("S1", 8, 2)})},
      {"replacements, deletes and sections again", "[S1]\r\nKey1=1\r\nKey2=2\r\n[Dup]\r\nSame=1\r\n[dup]\r\nSame=2\r\n",
       join({{set("S1", "Key1", "one"), set("s1", "KEY2", "two"), Edit{Edit::DeleteKey, "S1", "Key1", ""},
              set("Dup", "same", "3"), Edit{Edit::DeleteSection, "DUP", "", ""}, set("Dup", "Same", "4"),
              Edit{Edit::DeleteKey, "Dup", "Same", ""}},
             keys("S2", 1, 20),
             {Edit{Edit::DeleteSection, "S1", "", ""}},
             keys("S1", 1, 3)})},
      {"a NUL in a line and a header without its bracket", std::string("[S1]\r\nKey1=a\0b\r\n[S2\r\n", 17),
       join({keys("S1", 2, 3), keys("S2", 1, 2)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto whole = std::make_unique<ProfileText>(c.start);
    auto fromEdit = std::make_unique<ProfileText>(c.start);
    // Made from the one before told where the edit began; and made from the one before taken
    // whole, in its buffer, by the edit's splice.
    auto hinted = std::make_unique<ProfileText>(c.start);
    auto takenOver = std::make_unique<ProfileText>(c.start);
    int step = 0;
    for (const Edit& e : c.edits) {
      SCOPED_TRACE(++step);
      auto apply = [&](const ProfileText& t, size_t* at = nullptr) {
        return e.kind == Edit::Set         ? t.SetString(e.section, e.key, e.value, at)
               : e.kind == Edit::DeleteKey ? t.DeleteKey(e.section, e.key, at)
                                           : t.DeleteSection(e.section, at);
      };
      auto splice = [&](const ProfileText& t) {
        return e.kind == Edit::Set         ? t.SetStringSplice(e.section, e.key, e.value)
               : e.kind == Edit::DeleteKey ? t.DeleteKeySplice(e.section, e.key)
                                           : t.DeleteSectionSplice(e.section);
      };
      const std::optional<std::string> a = apply(*whole), b = apply(*fromEdit);
      ASSERT_EQ(a, b);
      if (!a) {
        EXPECT_FALSE(splice(*takenOver));
        continue;
      }
      whole = std::make_unique<ProfileText>(*a);
      fromEdit = std::make_unique<ProfileText>(*fromEdit, *b);
      size_t at = std::string::npos;  // where the edit says its change begins
      const std::optional<std::string> h = apply(*hinted, &at);
      ASSERT_EQ(h, a);
      ASSERT_LE(at, a->size());
      hinted = std::make_unique<ProfileText>(*hinted, *h, at);
      const std::optional<ProfileText::Splice> sp = splice(*takenOver);
      ASSERT_TRUE(sp);
      ASSERT_EQ(takenOver->Spliced(*sp), *a);
      takenOver = std::make_unique<ProfileText>(std::move(*takenOver), *sp);
      ASSERT_EQ(hinted->Bytes(), whole->Bytes());
      ASSERT_EQ(takenOver->Bytes(), whole->Bytes());
      ASSERT_EQ(fromEdit->Bytes(), whole->Bytes());
      EXPECT_EQ(fromEdit->SectionNames(), whole->SectionNames());
      for (const std::string& section : probeSections) {
        EXPECT_EQ(fromEdit->HasSection(section), whole->HasSection(section)) << section;
        EXPECT_EQ(fromEdit->KeyNames(section), whole->KeyNames(section)) << section;
        EXPECT_EQ(fromEdit->EachSectionLines(section), whole->EachSectionLines(section)) << section;
        EXPECT_EQ(hinted->EachSectionLines(section), whole->EachSectionLines(section)) << section;
        EXPECT_EQ(takenOver->EachSectionLines(section), whole->EachSectionLines(section)) << section;
        for (const std::string& key : probeKeys) {
          EXPECT_EQ(fromEdit->Value(section, key), whole->Value(section, key));
          EXPECT_EQ(hinted->Value(section, key), whole->Value(section, key));
          EXPECT_EQ(takenOver->Value(section, key), whole->Value(section, key));
        }
      }
    }
  }
}

}  // namespace
