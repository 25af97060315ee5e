// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/FString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/Conversions.h"
#include "runtime/Messages.h"

using namespace vpm;

namespace {

struct ElementCase {
  std::string text, delimiter;
  int index;
  std::string expected;
};

TEST(FString, GetElementCountsPiecesFromZero) {
  const std::vector<ElementCase> cases = {
      {"a=b=c", "=", 0, "a"},        {"a=b=c", "=", 1, "b"},     {"a=b=c", "=", 2, "c"},
      {"a=b=c", "=", 3, ""},         {"abc", "=", 0, "abc"},     {"abc", "=", 1, ""},
      {"x##y", "#", 0, "x"},         {"x##y", "#", 1, ""},       {"x##y", "#", 2, "y"},
      {"x##y", "#", 3, ""},          {"", "=", 0, ""},           {"", "=", 1, ""},
      {"=a", "=", 0, ""},            {"=a", "=", 1, "a"},        {"a=", "=", 1, ""},
      {"a=", "=", 2, ""},            {"[S]#!#key#!#v", "#!#", 0, "[S]"},
      {"[S]#!#key#!#v", "#!#", 1, "key"}, {"[S]#!#key#!#v", "#!#", 2, "v"},
      {"a#!b#!#c", "#!#", 0, "a#!b"},  // a multi-character delimiter is matched as a whole
      {"aXbxc", "x", 0, "aXb"},        // delimiters compare with case
      {"model.lod.slt", "model.lod.", 1, "slt"},
      {"a=b=c", "=", -1, ""},
  };
  MessageRecorder rec;
  ScopedMessenger scope(&rec);
  for (const auto& c : cases)
    EXPECT_EQ(GetElement(c.text, c.delimiter, c.index), c.expected)
        << '"' << c.text << "\" at \"" << c.delimiter << "\" #" << c.index;
  EXPECT_TRUE(rec.messages.empty());
}

TEST(FString, GetElementServesTextsUpTo32767Characters) {
  MessageRecorder rec;
  ScopedMessenger scope(&rec);
  std::string fits = std::string(32765, 'a') + "=b";
  EXPECT_EQ(GetElement(fits, "=", 1), "b");
  EXPECT_EQ(GetElement(fits, "=", 0).size(), 32765u);
  EXPECT_TRUE(rec.messages.empty());

  std::string tooLong = std::string(32768, 'a');
  EXPECT_EQ(GetElement(tooLong, "=", 0), "");
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, "GetElement:  6 - Overflow");
}

TEST(FString, GetElementWithEmptyDelimiterEnds) {
  MessageRecorder rec;
  ScopedMessenger scope(&rec);
  EXPECT_EQ(GetElement("abc", "", 0), "");
  EXPECT_EQ(GetElement("abc", "", 5), "");
}

TEST(FString, GetNextElementYieldsEachLineOnce) {
  const std::string text = "[S]\r\nk=1\r\n\r\nlast\r\n";
  std::vector<std::string> lines;
  int32_t pos = 1;
  while (pos < static_cast<int32_t>(text.size())) lines.push_back(GetNextElement(text, "\r\n", pos));
  EXPECT_EQ(lines, (std::vector<std::string>{"[S]", "k=1", "", "last"}));
  EXPECT_EQ(pos, static_cast<int32_t>(text.size()));
}

TEST(FString, GetNextElementCornerCases) {
  struct Case {
    std::string text, delimiter;
    int32_t pos;
    std::string expected;
    int32_t posAfter;
  } cases[] = {
      {"", "\r\n", 1, "", 1},              // empty text: nothing, pos unchanged
      {"abc", "\r\n", 3, "", 3},           // pos = length is the end marker
      {"abc", "\r\n", 1, "abc", 3},        // no delimiter: the rest, pos to the end
      {"a\r\nbc", "\r\n", 1, "a", 4},      // next piece starts at 4
      {"a\r\nb", "\r\n", 1, "a", 4},       // next = length: pos = length (the "b" is not read)
      {"ab\r\n", "\r\n", 1, "ab", 4},      // next past the end: pos = length
      {"a,b", ",", 2, "", 3},              // piece between delimiters
      {"a,,b", ",", 3, "", 4},
      {"a\rb\nc", "\r\n", 1, "a\rb\nc", 5},  // lone CR or LF do not split
      {"abc", "", 1, "abc", 3},            // an empty delimiter gives the rest
      {"abc", ",", 7, "", 3},              // past the end
  };
  MessageRecorder rec;
  ScopedMessenger scope(&rec);
  for (auto& c : cases) {
    int32_t pos = c.pos;
    EXPECT_EQ(GetNextElement(c.text, c.delimiter, pos), c.expected) << c.text << " @" << c.pos;
    EXPECT_EQ(pos, c.posAfter) << c.text << " @" << c.pos;
  }
  EXPECT_TRUE(rec.messages.empty());
  int32_t bad = 0;
  EXPECT_EQ(GetNextElement("abc", ",", bad), "");
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text.rfind("GetNextElement: ", 0), 0u);
}

TEST(FString, Substitute) {
  struct Case {
    std::string text, search, replacement, expected;
  } cases[] = {
      {"3/14/2024 10:05:00 AM", " ", "", "3/14/202410:05:00AM"},
      {"a.b.c", ".", "\\", "a\\b\\c"},
      {"abc", "x", "y", "abc"},
      {"", "x", "y", ""},
      {"abc", "", "y", "abc"},                   // empty search: unchanged
      {"aabb", "ab", "", ""},                    // removal joins a new "ab", found again
      {"xx", "x", "xx", "xxxx"},                 // replacement holds the search text: ends
      {"a.b", ".", "..", "a..b"},
      {"%F_TD_%N.%E", "%F", "tree", "tree_TD_%N.%E"},
      {"AbA", "a", "b", "AbA"},                  // with case
      {"aaa", "aa", "a", "a"},
  };
  MessageRecorder rec;
  ScopedMessenger scope(&rec);
  for (const auto& c : cases)
    EXPECT_EQ(Substitute(c.text, c.search, c.replacement), c.expected)
        << c.text << " / " << c.search << " -> " << c.replacement;
  EXPECT_TRUE(rec.messages.empty());
}

TEST(FString, PathPieces) {
  struct Case {
    std::string path, name, noExt, ext, folder;
  } cases[] = {
      {"C:\\Tracks\\Dune\\Dune.prj", "Dune.prj", "Dune", "prj", "C:\\Tracks\\Dune\\"},
      {"C:\\a.b\\track.old.prj", "track.old.prj", "track.old", "prj", "C:\\a.b\\"},
      {"model.lod.slt", "model.lod.slt", "model.lod", "slt", ""},
      {"C:\\Tracks\\Dune\\", "Dune", "", "", "C:\\Tracks\\"},
      {"C:\\Tracks\\README", "README", "README", "", "C:\\Tracks\\"},
      {"Dune.prj", "Dune.prj", "Dune", "prj", ""},
      {"\\\\server\\share\\f.txt", "f.txt", "f", "txt", "\\\\server\\share\\"},
      {"\\Tracks\\a.scn", "a.scn", "a", "scn", "\\Tracks\\"},
      {"C:\\x\\\\y.txt", "x", "y", "", "C:\\"},  // "\\" inside: first two characters dropped
      {"C:\\Dune\\Dune", "Dune", "Dune", "", "C:\\"},  // the path ends at the first "Dune"
      {"", "", "", "", ""},
      {"  C:\\a\\b.c  ", "b.c  ", "b", "c  ", "  C:\\a\\"},
      // "/" separates as "\" does, as Windows takes it: a value never smuggles a folder in.
      {"../../../../elsewhere/evil.slt", "evil.slt", "evil", "slt", "../../../../elsewhere/"},
      {"Textures/..\\..\\x/bark.tga", "bark.tga", "bark", "tga", "Textures/..\\..\\x/"},
      {"C:/Tracks/Dune/", "Dune", "", "", "C:/Tracks/"},
  };
  MessageRecorder rec;
  ScopedMessenger scope(&rec);
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
    EXPECT_EQ(GetFileNameNoExt(c.path), c.noExt) << c.path;
    EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(GetFilePath(c.path), c.folder) << c.path;
  }
  EXPECT_TRUE(rec.messages.empty());
}

// The path helpers as they were written on GetElement: the oracle for the ones that work on
// views of the path.
std::string OldGetFileName(const std::string& path) {
  std::string s = path;
  std::replace(s.begin(), s.end(), '/', '\\');
  if (InStr(1, s, "\\\\") > 0) s = Mid(s, 3);
  int i = (!s.empty() && s[0] == '\\') ? 1 : 0;
  while (!GetElement(s, "\\", i).empty()) ++i;
  return GetElement(s, "\\", i - 1);
}

std::string OldGetFileNameNoExt(const std::string& path) {
  std::string s = Trim(path);
  if (size_t c = InStr(1, s, ":")) s = Mid(s, c + 1);
  if (size_t b = s.find_last_of("\\/"); b != std::string::npos) s = s.substr(b + 1);
  if (size_t d = InStrRev(s, ".")) return Left(s, d - 1);
  return s;
}

std::string OldGetFileExt(const std::string& path) {
  std::string name = OldGetFileName(path);
  std::string base = OldGetFileNameNoExt(name);
  return GetElement(name, base + ".", 1);
}

// Every helper gives what the old one gives, with the same messages: odd paths by hand, every
// path of up to six characters over the characters that matter, and paths around GetElement's
// 16-bit limit (where the old helpers report an overflow).
TEST(FString, PathPiecesAsWrittenOnGetElement) {
  std::vector<std::string> paths = {"C:\\Tracks\\Dune.prj",
                                    "c:dune.prj",
                                    "C:",
                                    "C:\\",
                                    "\\\\server\\share\\f.txt",
                                    "\\\\server",
                                    "//server/share/f.txt",
                                    "a\\\\b\\c.txt",
                                    "a//b",
                                    "\\/a.b",
                                    "x.tar.gz",
                                    "x.",
                                    ".",
                                    "..",
                                    "...",
                                    ".slt",
                                    "a..slt",
                                    "noext",
                                    "  spaced name.slt  ",
                                    " \\ a.b",
                                    "a.b\\",
                                    "a.b\\\\",
                                    "a:b:c.d",
                                    "a\\b:c\\d.e",
                                    "a:b\\c:d.e",
                                    "SLTFiles\\Rock_TD_002.slt",
                                    "Rock.slt.slt",
                                    "Rock.SLT",
                                    "a.b.a.b.c",
                                    "ab.ab.ab",
                                    "a. b",
                                    "a .b",
                                    std::string("a\0.slt", 6),
                                    "\t.slt",
                                    "name\r\n.slt",
                                    "\xe9t\xe9.slt",
                                    "C:\\a b\\c d.e f",
                                    "a.slt ",
                                    " .slt",
                                    "..\\..\\x.slt",
                                    "\\",
                                    "\\\\",
                                    "\\\\\\",
                                    "/",
                                    "x/",
                                    ":",
                                    "::.a",
                                    "a:.b.c",
                                    std::string(300, 'x') + ".slt",
                                    std::string(5000, '\\') + "a.b",
                                    "Models\\" + std::string(4000, '.') + "z"};
  const std::string alphabet = "a.\\/: _";
  for (size_t len = 0; len <= 6; ++len) {
    std::vector<size_t> digit(len, 0);
    for (;;) {
      std::string p;
      for (size_t d : digit) p += alphabet[d];
      paths.push_back(p);
      size_t k = 0;
      while (k < len && ++digit[k] == alphabet.size()) digit[k++] = 0;
      if (k == len) break;
    }
  }
  for (size_t n : {32765, 32766, 32767, 32768, 40000}) {
    paths.push_back(std::string(n - 4, 'a') + ".slt");
    paths.push_back("C:\\" + std::string(n - 7, 'b') + "\\c");
    paths.push_back(std::string(n - 1, '\\') + "x");
    paths.push_back(std::string(n, '.'));
  }
  int reported = 0;
  for (const std::string& p : paths) {
    MessageRecorder oldRec, newRec;
    std::string oldName, oldNoExt, oldExt, newName, newNoExt, newExt;
    {
      ScopedMessenger scope(&oldRec);
      oldName = OldGetFileName(p);
      oldNoExt = OldGetFileNameNoExt(p);
      oldExt = OldGetFileExt(p);
    }
    {
      ScopedMessenger scope(&newRec);
      newName = GetFileName(p);
      newNoExt = GetFileNameNoExt(p);
      newExt = GetFileExt(p);
    }
    const std::string shown = p.size() > 80 ? p.substr(0, 40) + "... (" + std::to_string(p.size()) + ")" : p;
    ASSERT_EQ(newName, oldName) << shown;
    ASSERT_EQ(newNoExt, oldNoExt) << shown;
    ASSERT_EQ(newExt, oldExt) << shown;
    ASSERT_EQ(newRec.Texts(), oldRec.Texts()) << shown;
    if (!oldRec.messages.empty()) ++reported;
  }
  EXPECT_GT(reported, 0);  // the long paths reach the overflow the old helpers report
}

}  // namespace
