// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/IniStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ini/IniAccess.h"
#include "ini/IniSections.h"
#include "platform/Faults.h"
#include "platform/FileStamp.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "support/TempDir.h"

using namespace vpm;
using namespace std::string_literals;
using vpm::test::TempDir;

namespace {

class IniStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlushIniWrites();
    ClearSectionsCache();
  }
  void TearDown() override {
    FlushIniWrites();
    platform::SetFaultHook({});
  }

  std::string File(const std::string& bytes, const std::string& name = "big.scn") {
    dir.Write(name, bytes);
    return dir.Win(name);
  }
  std::string Get(const std::string& section, const std::string& key, const std::string& file, int32_t size = 255) {
    std::string buffer;
    int32_t n = GetINIStringEm(section, key, "NotFound", buffer, size, file);
    return buffer.substr(0, static_cast<size_t>(n));
  }

  TempDir dir;
  MessageRecorder rec;
  ScopedMessenger scope{&rec};
  ScopedServices services;
};

TEST_F(IniStoreTest, ReadsValuesAsTheyStand) {
  const std::string f = File(
      "top=0\r\n"
      "[SceneInfo]\r\n"
      "Name = Dune \r\n"
      "Pair=a=b\r\n"
      "Empty=\r\n"
      "NoEquals\r\n"
      "  Spaced  =x\r\n"
      "\r\n"
      "[ Blank ]\r\n"
      "k=1\r\n"
      "  [Indented]\r\n"
      "k=2\r\n"
      "[SceneInfo]\r\n"
      "Later=1\r\n"
      "[Last]\r\n"
      "z=9");
  struct Case {
    std::string section, key, expected;
  } cases[] = {
      {"SceneInfo", "Name", " Dune "},  // the blank after "=" is kept
      {"sceneinfo", "NAME", " Dune "},
      {"  SceneInfo ", " Name ", " Dune "},  // caller's names trimmed
      {"SceneInfo", "Pair", "a"},            // up to a second "="
      {"SceneInfo", "Empty", ""},
      {"SceneInfo", "NoEquals", "NotFound"},  // a line without "=" is not a key line
      {"SceneInfo", "Spaced", "x"},
      {"SceneInfo", "Missing", "NotFound"},
      {"SceneInfo", "k", "NotFound"},      // stops at the next header
      {"SceneInfo", "Later", "NotFound"},  // the first of two equal sections is used
      {"Blank", "k", "NotFound"},          // blanks inside the brackets count
      {" Blank ", "k", "NotFound"},
      {"Indented", "k", "2"},
      {"Last", "z", "9"},
      {"Missing", "k", "NotFound"},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.section, c.key, f), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(Get("SceneInfo", "Name", f, 3), " Du");
  EXPECT_EQ(Get("SceneInfo", "Missing", f, 3), "Not");
  EXPECT_TRUE(rec.messages.empty());
}

// Key reads find what a scan of the section's lines from its header finds, the line that ends the
// section included, and follow the file through a change on disk and a rewrite of collected writes.
TEST_F(IniStoreTest, KeyReadsFindTheFirstMatchingLineOfTheSection) {
  const std::string f = File("[A]\r\nk=1\r\nK=2\r\n k =3\r\nLast=a\r\n[B=x]\r\nm=4\r\n[A]\r\nNew=5\r\n[C]\r\nk=6\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"A", "k", "1"},    {"a", "K", "1"},          {"A", " k ", "1"},  // the first of equal names
      {"A", "Last", "a"}, {"A", "New", "NotFound"},                     // the second [A] is not read
      {"A", "[B", "x]"},                                                // the header that ends [A] holds "="
      {"B=x", "m", "4"},  {"C", "k", "6"},          {"C", "m", "NotFound"},
  };
  for (int pass = 0; pass < 2; ++pass)  // the second pass reads what the first one indexed
    for (const Case& c : cases) EXPECT_EQ(Get(c.section, c.key, f), c.expected) << c.section << "/" << c.key;
  dir.Write("big.scn", "[A]\r\nK=7\r\nk=8\r\n[C]\r\n");
  EXPECT_EQ(Get("A", "k", f), "7");
  EXPECT_EQ(Get("C", "k", f), "NotFound");
  ASSERT_TRUE(WriteINIStringEm("C", "k", "9", f));
  ASSERT_TRUE(WriteINIStringEm("A", "k", "10", f));
  EXPECT_EQ(Get("C", "k", f), "9");
  EXPECT_EQ(Get("A", "k", f), "10");
  EXPECT_EQ(Get("A", "K", f), "10");
  EXPECT_TRUE(rec.messages.empty());
}

// A long section is read through an index of its keys, a short one by scanning its lines: both
// find what the scan of the whole section finds, wherever in the section the key stands.
TEST_F(IniStoreTest, LongAndShortSectionsFindTheSameLines) {
  for (const int fillers : {0, 5, 15, 16, 17, 40}) {
    SCOPED_TRACE(std::to_string(fillers) + " key lines before the last ones");
    std::string a = "[A]\r\nk=1\r\n";
    for (int i = 0; i < fillers; ++i) a += "f" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
    a += "K=late\r\n;c=comment\r\nLast=a\r\n[B=x]\r\nm=4\r\n[A]\r\nNew=5\r\n";
    ClearSectionsCache();
    const std::string f = File(a);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads what the first one may have indexed
      EXPECT_EQ(Get("a", " K ", f), "1");   // the first of equal names
      EXPECT_EQ(Get("A", ";c", f), "comment");
      EXPECT_EQ(Get("A", "Last", f), "a");
      EXPECT_EQ(Get("A", "[B", f), "x]");  // the header that ends [A] holds "="
      EXPECT_EQ(Get("A", "New", f), "NotFound");
      EXPECT_EQ(Get("A", "m", f), "NotFound");
      for (int i = 0; i < fillers; i += 7) EXPECT_EQ(Get("A", "F" + std::to_string(i), f), "v" + std::to_string(i));
      EXPECT_EQ(Get("B=x", "m", f), "4");
    }
  }
  EXPECT_TRUE(rec.messages.empty());
}

// Keys a section lacks are told apart by the start of their names without a look at its lines:
// every name its lines hold is still found, in a short (scanned) and in a long (indexed) section.
TEST_F(IniStoreTest, NamesSharingTheirStartWithKeysOfTheSectionAreToldApart) {
  for (const int fillers : {0, 20}) {
    SCOPED_TRACE(std::to_string(fillers) + " key lines first");
    std::string a = "[A]\r\n";
    for (int i = 0; i < fillers; ++i) a += "Sf" + std::to_string(i) + "=v\r\n";
    a += "  S = 1\r\nS X=2\r\n\xE9t\xE9=3\r\n=4\r\n[A2\r\nIn=5\r\n[B]\r\nk=6\r\n[C]\r\n";
    ClearSectionsCache();
    const std::string f = File(a);
    const struct {
      const char* section;
      const char* key;
      const char* expected;
    } cases[] = {
        {"A", "s", " 1"},        {"A", "S", " 1"},         {"A", "s x", "2"},  // one-letter names, a blank inside
        {"A", "\xC9T\xC9", "3"}, {"A", " ", "4"},                              // Latin-1 case; the empty name
        {"A", "In", "NotFound"}, {"A2", "In", "NotFound"},                     // "[A2" ends [A] and names no section
        {"A", "SX", "NotFound"}, {"A", "Sy", "NotFound"},  {"A", "k", "NotFound"},
        {"B", "K", "6"},         {"C", "k", "NotFound"},   {"A", "\xE9x", "NotFound"},
    };
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& c : cases) EXPECT_EQ(Get(c.section, c.key, f), c.expected) << c.section << "/" << c.key;
  }
  EXPECT_TRUE(rec.messages.empty());
}

// Random sections of key lines whose names share their first bytes (one to three of s S x X é É
// and the blank): every read finds what a plain scan of the first section of that name finds.
TEST_F(IniStoreTest, ReadsOfRandomSectionsFindWhatAScanOfTheSectionFinds) {
  std::mt19937 random(13);
  const std::string letters = "sSxX\xE9\xC9 ";
  const auto name = [&](size_t most) {
    std::string n;
    for (size_t i = 0, len = 1 + random() % most; i < len; ++i) n += letters[random() % letters.size()];
    return n;
  };
  std::vector<std::string> queries;
  for (const char a : letters) {
    queries.emplace_back(1, a);
    for (const char b : letters) queries.push_back(std::string{a, b});
  }
  for (int round = 0; round < 40; ++round) {
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    std::string text;
    int id = 0;
    for (size_t i = 0, count = 1 + random() % 6; i < count; ++i) {
      auto& [section, lines] = sections.emplace_back(std::string(1, "abAB"[random() % 4]), std::vector<std::string>{});
      text += "[" + section + "]\r\n";
      for (size_t k = 0, keys = random() % 31; k < keys; ++k) {
        lines.push_back(std::string(random() % 3, ' ') + name(3) + std::string(random() % 2, ' ') + "=v" +
                        std::to_string(++id));
        text += lines.back() + "\r\n";
      }
    }
    ClearSectionsCache();
    const std::string f = File(text);
    for (int pass = 0; pass < 2; ++pass)
      for (const char* section : {"a", "b"}) {
        const auto first = std::find_if(sections.begin(), sections.end(),
                                        [&](const auto& s) { return EqualsNoCase(s.first, section); });
        std::vector<std::string> asked = queries;
        if (first != sections.end())
          for (const std::string& line : first->second) asked.push_back(line.substr(0, line.find('=')));
        for (const std::string& key : asked) {
          std::string expected = "NotFound";
          if (first != sections.end())
            for (const std::string& line : first->second)
              if (EqualsNoCase(Trim(line.substr(0, line.find('='))), Trim(key))) {
                expected = line.substr(line.find('=') + 1);
                break;
              }
          ASSERT_EQ(Get(section, key, f), expected) << "round " << round << ", [" << section << "] '" << key << "'";
        }
      }
  }
}

// The reading rules written out as plainly as they are stated, line after line: the oracle for
// the store's index, which finds the same lines without looking at every one.
class PlainLines {
 public:
  explicit PlainLines(std::string text) : text_(std::move(text)) {
    // The scan's lines: split at CR LF only, from position 1 while the position is short of the
    // end (so a last line of one byte is never read, and an empty text is one empty line).
    int32_t pos = 1;
    do {
      const std::string_view line = Next(pos);
      lines_.push_back({line, pos});
    } while (pos < static_cast<int32_t>(text_.size()));
    if (text_.empty()) lines_.back().next = 1;
  }
  // The value of key in the first section named `section`, or "NotFound"; cut to 255 bytes.
  std::string Value(const std::string& section, const std::string& key) const {
    const size_t h = FirstHeader(Blankless(section));
    if (h == kNone) return "NotFound";
    for (size_t i = h + 1; i < lines_.size(); ++i) {
      const std::string_view line = lines_[i].text;
      const size_t eq = line.find('=');
      if (eq != std::string_view::npos && EqualsNoCase(Blankless(line.substr(0, eq)), Blankless(key))) {
        std::string_view value = line.substr(eq + 1);
        value = value.substr(0, value.find('='));
        return std::string(value.substr(0, 255));
      }
      if (IsHeader(line)) break;
    }
    return "NotFound";
  }
  // The lines of every section of that name, in file order.
  std::vector<std::vector<std::string>> Sections(const std::string& section) const {
    std::vector<std::vector<std::string>> out;
    const std::string_view name = Blankless(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (!Names(lines_[i].text, name)) continue;
      std::vector<std::string>& lines = out.emplace_back();
      for (size_t j = i + 1; j < lines_.size() && !IsHeader(lines_[j].text); ++j) lines.emplace_back(lines_[j].text);
    }
    return out;
  }
  // The section list: the first of equal header lines, each name up to its first "]" and a NUL.
  std::string NameList() const {
    std::string out;
    for (const std::string_view header : FirstHeaders()) {
      const std::string_view name = header.substr(1);
      out.append(name.substr(0, name.find(']')));
      out += '\0';
    }
    return out;
  }
  // GetNumberedINIStringsEmAt's answer for prefix & n, n in [1, last]: the sections in file order.
  std::vector<std::pair<int64_t, std::string>> Numbered(const std::string& prefix, const std::string& key,
                                                        int64_t last) const {
    std::vector<std::pair<int64_t, std::string>> out;
    for (const std::string_view header : FirstHeaders()) {
      if (header.size() < 2 || header.back() != ']') continue;
      const std::string_view name = header.substr(1, header.size() - 2);
      if (name.size() <= prefix.size() || name.size() - prefix.size() > 18 ||
          !EqualsNoCase(name.substr(0, prefix.size()), prefix))
        continue;
      const std::string_view digits = name.substr(prefix.size());
      if ((digits.size() > 1 && digits[0] == '0') || digits.find_first_not_of("0123456789") != std::string_view::npos)
        continue;
      const int64_t n = std::stoll(std::string(digits));
      if (n < 1 || n > last) continue;
      const std::string value = Value(std::string(name), key);
      out.emplace_back(n, value == "NotFound" ? "" : value);
    }
    return out;
  }

 private:
  // The header lines without their blanks, the first of equal ones (in any letter case) only.
  std::vector<std::string_view> FirstHeaders() const {
    std::vector<std::string_view> seen;
    for (const Line& l : lines_) {
      if (!IsHeader(l.text)) continue;
      const std::string_view header = Blankless(l.text);
      if (std::none_of(seen.begin(), seen.end(), [&](std::string_view s) { return EqualsNoCase(s, header); }))
        seen.push_back(header);
    }
    return seen;
  }
  struct Line {
    std::string_view text;
    int32_t next;
  };
  static constexpr size_t kNone = static_cast<size_t>(-1);
  static std::string_view Blankless(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string_view() : s.substr(b, s.find_last_not_of(' ') - b + 1);
  }
  static bool IsHeader(std::string_view line) { return !Blankless(line).empty() && Blankless(line)[0] == '['; }
  static bool Names(std::string_view line, std::string_view name) {
    const std::string_view header = Blankless(line);
    return IsHeader(line) && header.size() >= 2 && header.back() == ']' &&
           EqualsNoCase(header.substr(1, header.size() - 2), name);
  }
  size_t FirstHeader(std::string_view name) const {
    for (size_t i = 0; i < lines_.size(); ++i)
      if (Names(lines_[i].text, name)) return i;
    return kNone;
  }
  std::string_view Next(int32_t& pos) const {
    const auto n = static_cast<int32_t>(text_.size());
    if (n == 0 || pos == n) return {};
    const size_t from = static_cast<size_t>(pos - 1);
    const size_t p = text_.find("\r\n", from);
    if (p == std::string::npos) {
      pos = n;
      return std::string_view(text_).substr(from);
    }
    pos = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(p) + 3, n));
    return std::string_view(text_).substr(from, p - from);
  }

  std::string text_;
  std::vector<Line> lines_;
};

// Odd texts, and random ones made of the pieces that make lines odd: every read the store offers
// gives what the plain reading of the lines gives, read twice (the second time from what the
// first one indexed).
TEST_F(IniStoreTest, OddTextsReadAsThePlainLineRulesRead) {
  const std::string huge(70000, 'v');
  std::vector<std::string> texts = {
      "",
      "[",
      "[A]",
      "[A]\r\nk=1",
      "[A]\r\nk",                                          // a last line of one byte is never read
      "k=0\r\n[A]\r\nk=1\r\n",                             // a key before any section
      "[a]\r\nk=1\r\n[A]\r\nk=2\r\n[ a ]\r\nk=3\r\n",      // letter case and blanks of duplicates
      "[A]\r\nk=1\r\nK=2\r\n k =3\r\n[A]\r\nk=4\r\nj=5",   // duplicate keys and sections
      "[A]\nk=1\r\n[B]\rk=2\r\n\n[C]\r\nk=3\r\n",          // lone LF and CR join lines
      "[A]\r\n\r\n\r\nk=1\r\n\r\n",                        // blank lines
      "[A]\r\n;k=1\r\nk=2\r\n; [B]\r\n[B]\r\n;x=3\r\n",    // comments
      "[A]\r\nk=1\0x\r\n[B\0]\r\nk=2\r\n[B]\r\nk=3\r\n"s,  // NUL bytes
      "[A]\r\nk==1=2\r\n=e\r\n = f\r\n[B]x\r\nk=4\r\n[]\r\nk=5\r\n",
      "  [M1]  \r\nk=1\r\n[m2]\r\nk=2\r\n[M02]\r\nk=3\r\n[M0]\r\nk=4\r\n[M3]x\r\nk=5\r\n[M1]\r\nk=6\r\n",
      "[\xE9t\xE9]\r\n\xC9T\xC9=1\r\n[\xC9T\xC9]\r\nx=2\r\n",
      "[A]\r\nk=" + huge + "\r\n[B]\r\n" + huge + "=2\r\n",  // huge values and names
      "\r\n[A]\r\n\r\n[B]\r\n\r\n",
      "[A]\r\n[B]\r\n[C]\r\n",
      "[A] ; note\r\nk=1\r\n[A]\r\nk=2\r\n",
      "[A]]\r\nk=1\r\n[[A]\r\nk=2\r\n",
  };
  std::string longSection = "[A]\r\n";  // long enough to be indexed
  for (int i = 0; i < 40; ++i)
    longSection += (i % 3 ? "k" : " K ") + std::to_string(i % 25) + "=" + std::to_string(i) + "\r\n";
  texts.push_back(longSection + "[B]\r\nk1=b\r\n" + longSection);
  std::mt19937 random(28);
  const std::vector<std::string> pieces = {"[", "]", "=", " ", "\r\n", "\r\n", "\r\n", "\r", "\n", "\0"s,  "a",
                                           "A", "M", "m", "1", "2",    "0",    "k",    "K",  ";",  "\xE9", "\xC9"};
  for (int i = 0; i < 400; ++i) {
    std::string text;
    for (size_t p = 0, count = random() % 60; p < count; ++p) text += pieces[random() % pieces.size()];
    texts.push_back(text);
  }
  const std::vector<std::string> sections = {"A",  "a", " a ", "B",  "b",         "C", "M1",   "m2",  "M02",
                                             "M0", "k", "[A",  "A]", "\xC9T\xC9", "",  "B\0"s, "[A]", "a1"};
  const std::vector<std::string> keys = {"k",  "K", " k ", "x", "j",  " ",   ";k",        ";x",
                                         "[B", "=", "1",   "a", "k1", "K24", "\xE9t\xE9", huge};
  for (size_t t = 0; t < texts.size(); ++t) {
    const PlainLines plain(texts[t]);
    ClearSectionsCache();
    const std::string f = File(texts[t]);
    const uint64_t version = platform::StampFile(f)->version;
    for (int pass = 0; pass < 2; ++pass) {
      for (const std::string& section : sections) {
        for (const std::string& key : keys)
          if (!section.empty()) {  // section "": the section list (GetINISectionNamesEm below)
            ASSERT_EQ(Get(section, key, f), plain.Value(section, key))
                << "text " << t << " [" << section << "] '" << key.substr(0, 10) << "'";
          }
        ASSERT_EQ(GetINISectionsEm(section, f), plain.Sections(section)) << "text " << t << " [" << section << "]";
      }
      std::string buffer;
      const int32_t n = GetINISectionNamesEm(buffer, 1 << 20, f);
      const std::string names = plain.NameList();
      ASSERT_EQ(buffer.substr(0, static_cast<size_t>(n) + 1), names + '\0') << "text " << t;
      std::vector<std::string> each;
      ForEachINISectionNameEm(f, [&](std::string_view name) { each.emplace_back(name); });
      ASSERT_EQ(each, SplitNulList(names, names.size())) << "text " << t;
      for (const std::string& key : {"k"s, "K"s, "x"s}) {
        const auto numbered = GetNumberedINIStringsEmAt("M", key, 2, 255, f, version);
        ASSERT_TRUE(numbered.has_value());
        ASSERT_EQ(numbered->found, plain.Numbered("M", key, 2)) << "text " << t << " " << key;
      }
    }
  }
  EXPECT_TRUE(rec.messages.empty());
}

// Collected writes to the file the reads have cached are applied to the cached text: the file is
// read once for the reads and the rewrite together, unless it changed in between.
TEST_F(IniStoreTest, AFlushStartsFromTheCachedTextOfAnUnchangedFile) {
  const std::string f = File("[A]\r\nk=1\r\n[B]\r\nm=2\r\n");
  int reads = 0;
  platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
    if (op == platform::FileOp::Read && path == f) ++reads;
    return 0;
  });
  EXPECT_EQ(Get("A", "k", f), "1");
  ASSERT_TRUE(WriteINIStringEm("A", "k", "3", f));
  ASSERT_TRUE(WriteINIStringEm("C", "n", "4", f));
  ASSERT_TRUE(FlushIniWrites());
  EXPECT_EQ(dir.Read("big.scn"), "[A]\r\nk=3\r\n[B]\r\nm=2\r\n[C]\r\nn=4\r\n");
  EXPECT_EQ(Get("A", "k", f), "3");
  ASSERT_TRUE(WriteINIStringEm("A", "k", "3", f));  // a flush that changes nothing
  ASSERT_TRUE(FlushIniWrites());
  EXPECT_EQ(Get("C", "n", f), "4");
  EXPECT_EQ(reads, 1) << "reads of the file";
  // Changed on disk between the read and the flush (same size): the rewrite reads it again.
  dir.Write("big.scn", "[A]\r\nk=5\r\n[B]\r\nm=2\r\n[C]\r\nn=4\r\n");
  ASSERT_TRUE(WriteINIStringEm("B", "m", "6", f));
  ASSERT_TRUE(FlushIniWrites());
  EXPECT_EQ(dir.Read("big.scn"), "[A]\r\nk=5\r\n[B]\r\nm=6\r\n[C]\r\nn=4\r\n");
  EXPECT_EQ(Get("A", "k", f), "5");
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(IniStoreTest, SectionsAndNames) {
  const std::string f = File("[A]\r\nx=1\r\n\r\n y = 2 \r\n[B]\r\n[a]\r\nq=1\r\n[C]\r\nlong=0123456789\r\n");
  std::string buffer;
  EXPECT_EQ(GetINISectionEm("A", buffer, 100, f), 13);
  EXPECT_EQ(buffer, "x=1\0\0 y = 2 \0\0"s);
  EXPECT_EQ(GetINISectionEm("B", buffer, 100, f), 0);
  EXPECT_EQ(buffer, "\0"s);
  EXPECT_EQ(GetINISectionEm("Missing", buffer, 100, f), 0);
  EXPECT_EQ(GetINISectionEm("C", buffer, 17, f), 16);  // 17 characters with the final NUL: fits
  EXPECT_EQ(buffer, "long=0123456789\0\0"s);
  EXPECT_EQ(GetINISectionEm("C", buffer, 16, f), 14);
  EXPECT_EQ(GetINISectionEm("C", buffer, 15, f), 13);
  EXPECT_EQ(buffer, "long=01234567\0\0"s);
  EXPECT_EQ(GetINISectionNamesEm(buffer, 100, f), 6);
  EXPECT_EQ(buffer, "A\0B\0C\0\0"s);  // the second [a] is not listed
  EXPECT_EQ(GetINISectionNamesEm(buffer, 5, f), 3);
  EXPECT_EQ(buffer, "A\0B\0\0"s);
  // Key "" reads the section, section "" the names.
  EXPECT_EQ(GetINIStringEm("A", "", "d", buffer, 100, f), 13);
  EXPECT_EQ(GetINIStringEm("", "x", "d", buffer, 100, f), 6);
  services->iniEngine = IniEngine::Store;
  EXPECT_EQ(ReadINISectionLines("A", f), (std::vector<std::string>{"x=1", "", " y = 2 "}));
  EXPECT_EQ(ReadINISectionNames(f), (std::vector<std::string>{"A", "B", "C"}));
  services->iniEngine = IniEngine::Auto;
  EXPECT_EQ(ReadINISectionLines("A", f), (std::vector<std::string>{"x=1", "y=2"}));
  EXPECT_EQ(ReadINISectionNames(f), (std::vector<std::string>{"A", "B", "a", "C"}));
}

// Every section of one name, in file order, each with its lines as the section reader scans them.
TEST_F(IniStoreTest, EverySectionOfANameIsReadInFileOrder) {
  using Lists = std::vector<std::vector<std::string>>;
  const struct Case {
    const char* what;
    std::string text, section;
    Lists expected;
  } cases[] = {
      {"equal names without regard to case", "[A]\r\nx=1\r\n[B]\r\ny=1\r\n[a]\r\nz=2\r\n", "A", {{"x=1"}, {"z=2"}}},
      {"blanks around a header do not count, blanks inside do", "  [A]  \r\nx=1\r\n[ A ]\r\ny\r\n", " A ", {{"x=1"}}},
      {"a line starting with \"[\" ends a section", "[A]\r\nx=1\r\n[k]=1\r\ny=2\r\n", "A", {{"x=1"}}},
      {"comments and blank lines are lines", "[A]\r\n;c\r\n\r\nx=1\r\n", "A", {{";c", "", "x=1"}}},
      {"an empty section, then one with lines", "[A]\r\n[A]\r\nx=1\r\n", "A", {{}, {"x=1"}}},
      {"a header on the last line", "[B]\r\nx\r\n[A]", "A", {{}}},
      {"a last line of two characters without CR LF", "[A]\r\nx=1\r\nyz", "A", {{"x=1", "yz"}}},
      {"a last line of one character without CR LF is beyond the scan", "[A]\r\nx=1\r\ny", "A", {{"x=1"}}},
      {"no section of that name", "[A]\r\nx=1\r\n", "C", {}},
  };
  for (const Case& c : cases) {
    const std::string f = File(c.text);
    EXPECT_EQ(GetINISectionsEm(c.section, f), c.expected) << c.what;
    EXPECT_EQ(GetINISectionsEm(c.section, f), c.expected) << c.what << " (read again)";
    Lists viewed;  // the same lines as views
    for (const auto& lines : GetINISectionViewsEm(c.section, f)) viewed.emplace_back(lines.begin(), lines.end());
    EXPECT_EQ(viewed, c.expected) << c.what << " (as views)";
  }
  // The file changes between two reads: the second one reads the new sections.
  const std::string f = File("[A]\r\nx=1\r\n[A]\r\nx=2\r\n");
  EXPECT_EQ(GetINISectionsEm("A", f), (Lists{{"x=1"}, {"x=2"}}));
  dir.Write("big.scn", "[B]\r\n[A]\r\nx=3\r\n");
  EXPECT_EQ(GetINISectionsEm("A", f), (Lists{{"x=3"}}));
  // Collected writes are applied first.
  ASSERT_TRUE(WriteINIStringEm("A", "y", "4", f));
  EXPECT_EQ(GetINISectionsEm("a", f), (Lists{{"x=3", "y=4"}}));
}

TEST_F(IniStoreTest, TheCacheFollowsTheFile) {
  const std::string f = File("[S]\r\nk=1\r\n");
  EXPECT_EQ(Get("S", "k", f), "1");
  EXPECT_EQ(IniStore().CachedFile, f);
  dir.Write("big.scn", "[S]\r\nk=22\r\n");
  EXPECT_EQ(Get("S", "k", f), "22");
  // A file that cannot be read finds nothing, never the text cached before.
  EXPECT_EQ(Get("S", "k", dir.Win("missing.scn")), "NotFound");
  std::string buffer = "unchanged";
  EXPECT_EQ(GetINISectionEm("S", buffer, 100, dir.Win("missing.scn")), 0);
  EXPECT_EQ(GetINISectionNamesEm(buffer, 100, dir.Win("missing.scn")), 0);
  EXPECT_EQ(Get("S", "k", f), "22");
  std::filesystem::remove(dir.Native("big.scn"));
  EXPECT_EQ(Get("S", "k", f), "NotFound");
}

// A run reads a large scene and its sound file in turn: the one read before is kept aside and
// taken back, not read and indexed again, as long as it has not changed.
TEST_F(IniStoreTest, ALargeFileReadAgainAfterAnotherIsTakenBackWhileUnchanged) {
  std::string scene, sound;
  for (int i = 1; i <= 3000; ++i)
    scene += "[Model" + std::to_string(i) + "]\r\nSLT=Obj" + std::to_string(i) + ".slt\r\n";
  for (int i = 1; i <= 3000; ++i)
    sound += "[Model" + std::to_string(i) + "]\r\nSoundResourceFile=s" + std::to_string(i) + "\r\n";
  const std::string scn = File(scene), ini = File(sound, "big_Sound.ini");
  int sceneReads = 0;
  platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
    if (op == platform::FileOp::Read && path == scn) ++sceneReads;
    return 0;
  });
  EXPECT_EQ(Get("Model7", "SLT", scn), "Obj7.slt");
  const std::vector<SectionEntry> indexed = IniStore().Sections;
  const int32_t scanPos = IniStore().ScanPos;
  EXPECT_EQ(Get("Model7", "SoundResourceFile", ini), "s7");
  EXPECT_EQ(Get("Model2999", "SLT", scn), "Obj2999.slt");
  EXPECT_EQ(Get("Model8", "SoundResourceFile", ini), "s8");
  EXPECT_EQ(Get("Model8", "SLT", scn), "Obj8.slt");
  EXPECT_EQ(sceneReads, 1);
  // Taken back as an indexing would leave it.
  EXPECT_EQ(IniStore().CachedFile, scn);
  EXPECT_EQ(IniStore().ScanPos, scanPos);
  ASSERT_EQ(IniStore().Sections.size(), indexed.size());
  EXPECT_EQ(IniStore().Sections.back().pos, indexed.back().pos);

  // Changed on disk while aside (same size): read again.
  EXPECT_EQ(Get("Model1", "SoundResourceFile", ini), "s1");
  std::string changed = scene;
  changed.replace(changed.find("Obj8.slt"), 8, "New8.slt");
  dir.Write("big.scn", changed);
  EXPECT_EQ(Get("Model8", "SLT", scn), "New8.slt");
  EXPECT_EQ(sceneReads, 2);
  // Rewritten by a flush of collected writes while aside: the rewrite's text, not the old one.
  EXPECT_EQ(Get("Model1", "SoundResourceFile", ini), "s1");
  ASSERT_TRUE(WriteINIStringEm("Model9", "SLT", "Nine.slt", scn));
  ASSERT_TRUE(FlushIniWrites());
  EXPECT_EQ(Get("Model2", "SoundResourceFile", ini), "s2");
  EXPECT_EQ(Get("Model9", "SLT", scn), "Nine.slt");
  EXPECT_EQ(Get("Model8", "SLT", scn), "New8.slt");
  // Emptied by the reset: read again.
  const int before = sceneReads;
  ClearSectionsCache();
  EXPECT_EQ(Get("Model9", "SLT", scn), "Nine.slt");
  EXPECT_EQ(sceneReads, before + 1);
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(IniStoreTest, WritesAreCollectedAndAppliedInOneRewrite) {
  const std::string original =
      "; scene\r\n"
      "[SceneInfo]\r\n"
      "Name=Dune\r\n"
      "; keep me\r\n"
      "Fog=1\r\n"
      "\r\n"
      "[Models]\r\n"
      "Count=2\r\n"
      "[Last]\r\n"
      "a=1";
  const std::string f = File(original);
  EXPECT_TRUE(WriteINIStringEm("SceneInfo", "FOG", "2", f));
  EXPECT_TRUE(WriteINIStringEm("SceneInfo", "Sky", "cube", f));
  EXPECT_TRUE(WriteINIStringEm("Last", "b", "2", f));
  EXPECT_TRUE(WriteINIStringEm("New Section", "k", "v", f));
  EXPECT_TRUE(WriteINIStringEm("new section", "k2", "v2", f));
  EXPECT_TRUE(WriteINIStringEm("Models", "Count", "3", f));
  EXPECT_TRUE(WriteINIStringEm("models", "count", "4", f));  // the last value wins
  EXPECT_EQ(dir.Read("big.scn"), original);                  // nothing on disk yet
  EXPECT_TRUE(IniStore().PendingDirty);

  EXPECT_EQ(Get("Models", "Count", f), "4");  // a read applies them first
  EXPECT_EQ(dir.Read("big.scn"),
            "; scene\r\n"
            "[SceneInfo]\r\n"
            "Name=Dune\r\n"
            "; keep me\r\n"
            "FOG=2\r\n"
            "\r\n"
            "Sky=cube\r\n"
            "[Models]\r\n"
            "count=4\r\n"
            "[Last]\r\n"
            "a=1\r\n"
            "b=2\r\n"
            "[New Section]\r\n"
            "k=v\r\n"
            "k2=v2\r\n");
  EXPECT_EQ(dir.Read("big.BVD"), original);
  EXPECT_FALSE(dir.Exists("big.$BK"));
  EXPECT_FALSE(IniStore().PendingDirty);
  EXPECT_TRUE(rec.messages.empty());
}

// After a rewrite the cache describes the new text without reading it back: it must be what
// reading it would have built.
TEST_F(IniStoreTest, TheCacheAfterARewriteIsTheOneAReadWouldBuild) {
  const std::string f = File("top\r\n[A]\r\nx=1\r\n  [B] \r\n;[C]\r\n[a]\r\n[Last]");
  EXPECT_TRUE(WriteINIStringEm("A", "x", "2", f));
  EXPECT_TRUE(WriteINIStringEm("New", "k", "v", f));
  EXPECT_TRUE(WriteINIStringEm("Tail", "k", "v", f));
  EXPECT_TRUE(FlushIniWrites());
  const IniStoreState& s = IniStore();
  ASSERT_EQ(s.CachedFile, f);
  const std::string text = s.FileText;
  const std::vector<SectionEntry> seeded = s.Sections;
  EXPECT_EQ(text, dir.Read("big.scn"));
  ClearSectionsCache();
  BuildSectionsCache(f);
  ASSERT_EQ(s.Sections.size(), seeded.size());
  for (size_t i = 0; i < seeded.size(); ++i) {
    EXPECT_EQ(s.Sections[i].key, seeded[i].key);
    EXPECT_EQ(s.Sections[i].pos, seeded[i].pos) << seeded[i].key;
    EXPECT_EQ(s.Sections[i].header, seeded[i].header);
  }
  EXPECT_EQ(s.FileText, text);
  EXPECT_EQ(Get("Tail", "k", f), "v");
}

TEST_F(IniStoreTest, WriterFindsKeysAsTheReaderDoes) {
  const std::string f = File("[S]\r\nk = 1\r\n  [T]\r\nk=2\r\n");
  EXPECT_TRUE(WriteINIStringEm("S", "k", "5", f));
  EXPECT_TRUE(WriteINIStringEm("T", "k", "6", f));
  EXPECT_TRUE(FlushIniWrites());
  EXPECT_EQ(dir.Read("big.scn"), "[S]\r\nk=5\r\n  [T]\r\nk=6\r\n");
  EXPECT_EQ(Get("S", "k", f), "5");
  EXPECT_EQ(Get("T", "k", f), "6");
}

// The rewrite of collected writes, line by line: which header takes a key, where a new key goes,
// and what is copied as it stands. Each case is flushed once from a file just read by the
// reader (the cached text) and once from the file alone.
TEST_F(IniStoreTest, ARewritePlacesEachCollectedWriteByTheLineRules) {
  struct Write {
    const char *section, *key, *value;
  };
  const struct Case {
    const char* what;
    std::string before;
    std::vector<Write> writes;
    std::string after;
  } cases[] = {
      {"only the first of two equal sections takes changes; a new key joins its end",
       "[A]\r\nx=1\r\n[B]\r\ny=1\r\n[a]\r\nx=2\r\nz=3\r\n",
       {{"A", "x", "9"}, {"a", "z", "8"}},
       "[A]\r\nx=9\r\nz=8\r\n[B]\r\ny=1\r\n[a]\r\nx=2\r\nz=3\r\n"},
      {"blanks around a header are not part of its name; blanks inside the brackets are",
       "  [A]  \r\nk=1\r\n[ B ]\r\nk=2\r\n",
       {{" A ", "k", "5"}, {"B", "k", "6"}},
       "  [A]  \r\nk=5\r\n[ B ]\r\nk=2\r\n[B]\r\nk=6\r\n"},
      {"a line starting with \"[\" ends the section even when it holds \"=\"",
       "[A]\r\n[k]=1\r\nk=2\r\n",
       {{"A", "k", "7"}},
       "[A]\r\nk=7\r\n[k]=1\r\nk=2\r\n"},
      {"a header not ending in \"]\" names no section",
       "[A] x\r\nk=1\r\n",
       {{"A", "k", "2"}},
       "[A] x\r\nk=1\r\n[A]\r\nk=2\r\n"},
      {"a last line without CR LF, changed", "[A]\r\nk=1", {{"A", "k", "2"}}, "[A]\r\nk=2\r\n"},
      {"a last line without CR LF, kept, a key added after it",
       "[A]\r\nk=1",
       {{"A", "j", "3"}},
       "[A]\r\nk=1\r\nj=3\r\n"},
      {"a last line without CR LF in another section",
       "[A]\r\nk=1\r\n[B]\r\nx=1",
       {{"A", "k", "2"}},
       "[A]\r\nk=2\r\n[B]\r\nx=1\r\n"},
      {"comments are copied, never changed",
       "[A]\r\n;k=1\r\nk=1\r\n; [A]\r\n",
       {{"A", "k", "2"}},
       "[A]\r\n;k=1\r\nk=2\r\n; [A]\r\n"},
      {"a key line takes the caller's spelling; a lone CR stays inside its line",
       "[A]\r\n  K = 1 \r\nj=1\rk=2\r\n",
       {{"a", "k", "5"}, {"A", "j", "6"}},
       "[A]\r\nk=5\r\nj=6\r\n"},
      {"the first of two equal key lines changes", "[A]\r\nk=1\r\nK=2\r\n", {{"A", "k", "3"}}, "[A]\r\nk=3\r\nK=2\r\n"},
      {"new sections in the order first written, named as last written",
       "[A]\r\n",
       {{"N", "a", "1"}, {"M", "b", "2"}, {" n ", "c", "3"}, {"n", "A", "4"}},
       "[A]\r\n[n]\r\nA=4\r\nc=3\r\n[M]\r\nb=2\r\n"},
      {"names that would read alike when joined stay two changes",
       "[X]\r\n",
       {{"X]#!#Y", "Z", "1"}, {"X", "Y]#!#Z", "2"}},
       "[X]\r\nY]#!#Z=2\r\n[X]#!#Y]\r\nZ=1\r\n"},
      {"an empty file", "", {{"A", "k", "1"}}, "[A]\r\nk=1\r\n"},
  };
  for (const Case& c : cases)
    for (const bool cached : {true, false}) {
      ClearSectionsCache();
      const std::string f = File(c.before);
      if (cached) Get("A", "k", f);
      for (const Write& w : c.writes) ASSERT_TRUE(WriteINIStringEm(w.section, w.key, w.value, f)) << c.what;
      ASSERT_TRUE(FlushIniWrites());
      EXPECT_EQ(dir.Read("big.scn"), c.after) << c.what << (cached ? " (from the cached text)" : "");
      const Write& last = c.writes.back();
      EXPECT_EQ(Get(last.section, last.key, f), last.value) << c.what;
    }
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(IniStoreTest, AWriteForAnotherFileAppliesTheCollectedOnes) {
  const std::string a = File("[S]\r\nk=1\r\n", "a.ini");
  const std::string b = File("[S]\r\nk=1\r\n", "b.ini");
  EXPECT_TRUE(WriteINIStringEm("S", "k", "2", a));
  EXPECT_TRUE(WriteINIStringEm("S", "k", "3", b));
  EXPECT_EQ(dir.Read("a.ini"), "[S]\r\nk=2\r\n");
  EXPECT_EQ(dir.Read("b.ini"), "[S]\r\nk=1\r\n");
  EXPECT_EQ(IniStore().PendingFile, b);
  EXPECT_TRUE(FlushPendingWritesFor(dir.Win("B.INI")));
  EXPECT_EQ(dir.Read("b.ini"), "[S]\r\nk=3\r\n");
}

TEST_F(IniStoreTest, DeletionsApplyAtOnceAfterTheWritesBeforeThem) {
  const std::string f = File("[S]\r\na=1\r\nA=2\r\nb=1\r\n[T]\r\nt=1\r\n; c\r\n\r\n[U]\r\nu=1\r\n[T]\r\nt=2\r\n");
  EXPECT_TRUE(WriteINIStringEm("U", "a", "7", f));
  EXPECT_TRUE(WriteINIStringEm("S", "a", "", f));  // empty value: the key's lines go
  EXPECT_EQ(dir.Read("big.scn"), "[S]\r\nb=1\r\n[T]\r\nt=1\r\n; c\r\n\r\n[U]\r\nu=1\r\na=7\r\n[T]\r\nt=2\r\n");
  EXPECT_TRUE(WriteINIStringEm("U", "a", "8", f));
  EXPECT_TRUE(WriteINIStringEm("U", "a", "", f));  // a collected write does not come back
  EXPECT_TRUE(WriteINIStringEm("T", "", "", f));   // empty key and value: the section goes
  EXPECT_TRUE(FlushIniWrites());
  EXPECT_EQ(dir.Read("big.scn"), "[S]\r\nb=1\r\n[U]\r\nu=1\r\n");
  EXPECT_EQ(dir.Read("big.BVD"), "[S]\r\nb=1\r\n[T]\r\nt=1\r\n; c\r\n\r\n[U]\r\nu=1\r\n[T]\r\nt=2\r\n");
}

TEST_F(IniStoreTest, RewriteNamesComeFromTheBaseName) {
  EXPECT_EQ(RewriteTempFile("C:\\Tracks\\Dune\\Dune.scn"), "C:\\Tracks\\Dune\\Dune.$BK");
  EXPECT_EQ(RewriteBackupFile("C:\\Tracks\\Dune\\Dune.scn"), "C:\\Tracks\\Dune\\Dune.BVD");
  EXPECT_EQ(RewriteBackupFile("C:\\Tracks\\Dune\\Dune.ini"), "C:\\Tracks\\Dune\\Dune.BVD");
  EXPECT_EQ(RewriteTempFile("C:\\a.b\\track.old.prj"), "C:\\a.b\\track.$BK");
  EXPECT_EQ(RewriteTempFile("C:\\Dune.scn"), "C:\\Dune.$BK");
  EXPECT_EQ(RewriteTempFile("Dune.scn"), "Dune.$BK");
}

TEST_F(IniStoreTest, AFailedRewriteLeavesTheFileAndSaysSo) {
  const std::string original = "[S]\r\nk=1\r\n";
  const std::string f = File(original);
  platform::SetFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::Rename ? 70 : 0; });
  EXPECT_TRUE(WriteINIStringEm("S", "k", "2", f));
  EXPECT_FALSE(FlushIniWrites());
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text,
            "Unexpected error in ApplyPendingWrites for file: " + f + "  \nPermission denied ( 70)");
  EXPECT_EQ(dir.Read("big.scn"), original);
  EXPECT_FALSE(dir.Exists("big.$BK"));
  EXPECT_FALSE(WriteINIStringEm("S", "k", "", f));  // a deletion that cannot be written fails
  EXPECT_EQ(dir.Read("big.scn"), original);
}

TEST_F(IniStoreTest, WritesThatWouldNotReadBackAreRefused) {
  const std::string f = File("[S]\r\nk=1\r\n");
  EXPECT_FALSE(WriteINIStringEm("S", "k", "a\r\n[X]", f));
  EXPECT_FALSE(WriteINIStringEm("S\n", "k", "v", f));
  EXPECT_FALSE(WriteINIStringEm("S", "a=b", "v", f));  // keys that would not read back as themselves
  EXPECT_FALSE(WriteINIStringEm("S", " [X]", "v", f));
  EXPECT_FALSE(WriteINIStringEm("S", ";c", "v", f));
  EXPECT_FALSE(WriteINIStringEm("S", "", "v", f));  // an empty or blank key names no key
  EXPECT_FALSE(WriteINIStringEm("S", "  ", "v", f));
  EXPECT_FALSE(WriteINIStringEm("S", " \t", "", f));
  EXPECT_TRUE(FlushIniWrites());
  EXPECT_EQ(dir.Read("big.scn"), "[S]\r\nk=1\r\n");
}

}  // namespace
