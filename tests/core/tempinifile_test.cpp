// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/TempIniFile.h"

#include <gtest/gtest.h>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/SectionCopy.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "processing/SectionText.h"
#include "runtime/Services.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::TempDir;

namespace {

struct Write {
  std::string section, key, value;
};

// Applies the writes to one file through WriteINIString, one by one, and to another through a
// TempIniFile saved once; returns both files' bytes.
std::pair<std::string, std::string> BothWays(const TempDir& dir, const std::string& start, bool startExists,
                                             const std::vector<Write>& writes) {
  const std::string real = dir.Win("real.ini"), built = dir.Win("built.ini");
  if (startExists) {
    platform::WriteFileAtomic(real, start);
    platform::WriteFileAtomic(built, start);
  }
  std::vector<bool> realResults, builtResults;
  for (const Write& w : writes) realResults.push_back(WriteINIString(w.section, w.key, w.value, real));
  FlushIniWrites();
  TempIniFile file(built);
  file.Load();
  for (const Write& w : writes) builtResults.push_back(file.Write(w.section, w.key, w.value));
  file.Save();
  EXPECT_EQ(realResults, builtResults);
  // The IniStore's rewrites keep the text before each as the ".BVD" backup: the same rewrites
  // leave the same backup (or none), and no ".$BK" file.
  EXPECT_EQ(dir.Exists("built.BVD"), dir.Exists("real.BVD"));
  EXPECT_EQ(dir.Read("built.BVD"), dir.Read("real.BVD"));
  EXPECT_FALSE(dir.Exists("built.$BK"));
  return {platform::ReadFile(real), platform::ReadFile(built)};
}

// A text of at least the size where WriteINIString hands writes to the IniStore: `head`, filler
// sections, then `tail`.
std::string Large(const std::string& head, const std::string& tail) {
  std::string text = head;
  for (int i = 0; text.size() + tail.size() < static_cast<size_t>(kIniStoreWriteSize); ++i)
    text += "[Filler" + std::to_string(i) + "]\r\nKey=" + std::string(200, 'f') + "\r\n";
  return text + tail;
}

// Writes that take a file of `keys` long values across the size where the IniStore takes over.
std::vector<Write> Growing(const std::string& section, int keys) {
  std::vector<Write> writes;
  for (int i = 1; i <= keys; ++i)
    writes.push_back(
        {section, "FileSet_" + std::to_string(i), "Z:\\Editor\\" + std::string(900, 'u') + std::to_string(i)});
  return writes;
}

std::vector<Write> Then(std::vector<Write> writes, const std::vector<Write>& more) {
  writes.insert(writes.end(), more.begin(), more.end());
  return writes;
}

TEST(TempIniFile, WritesLeaveTheBytesWritingKeyByKeyLeaves) {
  const std::vector<Write> writes = {{"ResourceFiles", "TotalFileSets", "9"},
                                     {"ResourceFiles", "RootPath", "  C:\\Tracks\\Dune"},
                                     {"ResourceFiles", "FileSet_1", ""},
                                     {"Other", "Key", "value = with equals"},
                                     {"ResourceFiles", "totalfilesets", "12"},
                                     {"Bad", "Line\nBreak", "x"},
                                     {"Bad", "", "no key"},
                                     {"Bad", "a=b", "equals in key"}};
  for (bool exists : {false, true}) {
    TempDir dir;
    auto [real, built] = BothWays(dir, "; comment\r\n[Other]\r\nKey=old\r\n\r\n[Last]\r\nA=1", exists, writes);
    EXPECT_EQ(built, real) << (exists ? "existing file" : "new file");
  }
}

TEST(TempIniFile, AFileGrowingPastTheStoreSizeEndsAsKeyByKey) {
  // Thousands of keys: the first ones through the profile functions' edit, the rest through the
  // IniStore once the file is large; a key rewritten at the end; an empty value and a value with
  // a leading blank after the switch, where the two engines differ.
  // Long values keep the number of keys (each written to disk on its own) small.
  const std::string folder = "Z:\\Editor\\" + std::string(900, 'u') + "\\SLTFiles\\Model_TD_";
  std::vector<Write> writes = {{"ResourceFiles", "TotalFileSets", "1"}};
  for (int i = 1; i <= 90; ++i)
    writes.push_back({"ResourceFiles", "FileSet_" + std::to_string(i), folder + std::to_string(i)});
  writes.push_back({"ResourceFiles", "FileSet_91", " leading.wav"});
  writes.push_back({"ResourceFiles", "FileSet_7", ""});
  writes.push_back({"ResourceFiles", "TotalFileSets", "91"});
  TempDir dir;
  auto [real, built] = BothWays(dir, "", false, writes);
  EXPECT_GT(real.size(), static_cast<size_t>(kIniStoreWriteSize));
  EXPECT_EQ(built, real);
}

TEST(TempIniFile, NewSectionsOfAGrowingFileEndAsKeyByKey) {
  std::vector<Write> writes;
  const std::string reference = "SLTFiles\\" + std::string(900, 'r') + "_TD_001.slt";
  for (int i = 1; i <= 90; ++i) writes.push_back({"Model" + std::to_string(i), "SLT", reference});
  TempDir dir;
  auto [real, built] = BothWays(dir, "", false, writes);
  EXPECT_GT(real.size(), static_cast<size_t>(kIniStoreWriteSize));
  EXPECT_EQ(built, real);
}

TEST(TempIniFile, WritesPastTheStoreSizeEndAsKeyByKey) {
  // Past the switch the IniStore's edits are made in memory where they are appends or a key of
  // the last section written again, and handed to the IniStore otherwise; either way the file
  // and its backup end as the writes one by one leave them.
  struct Case {
    const char* name;
    std::string start;  // "" with exists false: no file
    bool exists;
    std::vector<Write> writes;
  };
  const std::string bigValue = std::string(70000, 'v');
  const std::vector<Case> cases = {
      {"keys of the last section: new, again in other case, odd values", "", false,
       Then(Growing("ResourceFiles", 80), {{"resourcefiles ", "FILESET_3", "again"},
                                           {"ResourceFiles", "  TotalFileSets  ", " lead = with equals "},
                                           {"ResourceFiles", "Tab\t", "tab key"},
                                           {"ResourceFiles", "Tab", "no tab"},
                                           {"ResourceFiles", "\t;Semi", "a key, not a comment"},
                                           {"ResourceFiles", ";Comment", "refused"},
                                           {"ResourceFiles", "[Header", "refused"},
                                           {"ResourceFiles", "A=B", "refused"},
                                           {"ResourceFiles", "Line", "break\r\n"},
                                           {"ResourceFiles", std::string("N\0ul", 4), std::string("v\0x", 3)},
                                           {"ResourceFiles", "FileSet_80", "shorter"},
                                           {"ResourceFiles", "FileSet_1", bigValue},
                                           {"ResourceFiles", "FileSet_2", "after the moved lines"},
                                           {"ResourceFiles", "TotalFileSets", "999"}})},
      {"new sections, an earlier one written again, a deletion", "", false,
       Then(Growing("ResourceFiles", 75), {{"Model1", "SLT", "a.slt"},
                                           {"Model2", "SLT", "b.slt"},
                                           {"model2", "Sound", "c.wav"},
                                           {"Model1", "Sound", "d.wav"},
                                           {"Model3", "SLT", "e.slt"},
                                           {"Model3", "SLT", ""},
                                           {"Model4", "SLT", "f.slt"},
                                           {"ResourceFiles", "FileSet_5", "back to the first section"},
                                           {"Model5", "SLT", "g.slt"}})},
      {"the header of a new section as its first key's last write spells it",
       Large("", "[Last]\r\nK=1\r\n"),
       true,
       {{" Model7 ", "SLT", "a"}, {"Model7", "Other", "b"}, {"MODEL7", "slt", "c"}, {"Model8", "SLT", "d"}}},
      {"a key deleted after held writes",
       Large("[First]\r\nA=1\r\n", "[Last]\r\nK=1\r\nL=2\r\n"),
       true,
       {{"Last", "M", "3"}, {"Last", "K", "changed"}, {"Last", "L", ""}, {"Last", "N", "4"}}},
      {"a key of an earlier section after held writes, a section deleted",
       Large("[First]\r\nA=1\r\n", "[Last]\r\nK=1\r\nL=2\r\n"),
       true,
       {{"Last", "K", "changed"}, {"New", "X", "1"}, {"First", "A", "2"}, {"New", "", ""}, {"Last", "O", "5"}}},
      {"the last header is a second one of its name",
       Large("[Dup]\r\nA=1\r\n", "[dup]\r\nB=2\r\n"),
       true,
       {{"Dup", "B", "new"}, {"Dup", "C", "3"}, {"Other", "D", "4"}}},
      {"the last header does not end in ]",
       Large("", "[Tail] ; note\r\nA=1\r\n"),
       true,
       {{"Tail", "A", "2"}, {"Tail", "B", "3"}, {"Tail", "C", "4"}}},
      {"comments, lines without =, a key twice, blanks around the header",
       Large("", "  [Last]  \r\n;A=comment\r\nfree text\r\n A =1\r\na=2\r\n\r\n"),
       true,
       {{"Last", "a", "first line"}, {"Last", ";A", "refused"}, {"Last", "B", "new"}, {"Last", "A ", "again"}}},
      {"odd section names",
       Large("", "[a]b]\r\nK=1\r\n"),
       true,
       {{"a]b", "K", "2"}, {"", "K", "empty name"}, {"", "L", "again"}, {"\tTab", "K", "3"}, {"[x]", "K", "4"}}},
      {"a last line without CR LF", Large("", "[Last]\r\nK=1"), true, {{"Last", "L", "2"}, {"Last", "K", "3"}}},
      {"a lone LF and a BOM",
       Large("\xEF\xBB\xBF[First]\r\n", "[Last]\r\nK=1\nL=2\r\n"),
       true,
       {{"Last", "L", "3"}, {"Last", "K", "4"}, {"Last", "K\nL", "5"}}},
      {"many lines of the text at the switch rewritten, longer and shorter",
       Large(
           "", "[Last]\r\n" +
                   [] {
                     std::string keys;
                     for (int i = 0; i < 600; ++i) keys += "K" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
                     return keys;
                   }()),
       true,
       [] {
         std::vector<Write> writes;
         for (int i = 599; i >= 0; i -= 2)
           writes.push_back({"Last", "k" + std::to_string(i), std::string(i % 7, 'x') + "y"});
         writes.push_back({"Last", "New", "1"});
         writes.push_back({"Last", "K1", "same length? no"});
         return writes;
       }()},
      {"written back to what it was", Large("", "[Last]\r\nK=1\r\n"), true, {{"Last", "K", "2"}, {"Last", "K", "1"}}},
      {"nothing but refused writes", Large("", "[Last]\r\nK=1\r\n"), true, {{"Last", "=", "x"}, {"Last", " ", "x"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto [real, built] = BothWays(dir, c.start, c.exists, c.writes);
    EXPECT_GE(real.size(), static_cast<size_t>(kIniStoreWriteSize)) << c.name;
    EXPECT_EQ(built, real) << c.name;
  }
}

TEST(TempIniFile, HeldWritesReachTheDiskAsTheIniStoreWouldWriteThem) {
  TempDir dir;
  const std::string start = Large("", "[Last]\r\nK=1\r\n");
  dir.Write("t.ini", start);
  {
    TempIniFile file(dir.Win("t.ini"));
    file.Load();
    EXPECT_TRUE(file.Write("Last", "L", "2"));
    EXPECT_TRUE(file.Write("New", "M", "3"));
    EXPECT_EQ(dir.Read("t.ini"), start);  // held until Save
    std::string copy;
    // A read of the file writes them out first, as the IniStore's reader does.
    EXPECT_TRUE(file.AppendSectionTo("Last", copy));
    EXPECT_EQ(copy, "[Last]\r\nK=1\r\nL=2\r\n");
    EXPECT_EQ(dir.Read("t.ini"), start + "L=2\r\n[New]\r\nM=3\r\n");
    EXPECT_EQ(dir.Read("t.BVD"), start);
    file.Replace(start);
    EXPECT_TRUE(file.Write("Last", "K", "4"));
    // Not saved: the writes held past the switch are not lost.
  }
  EXPECT_EQ(dir.Read("t.ini"), Large("", "[Last]\r\nK=4\r\n"));
  EXPECT_EQ(dir.Read("t.BVD"), start);

  // Chosen for every file, the IniStore edits from the first write of a missing file on.
  ScopedServices services;
  services->iniEngine = IniEngine::Store;
  auto [real, built] =
      BothWays(dir, "", false, {{"A", "k", "1"}, {" A", "K", " 2"}, {"B", "k", "3"}, {"A", "l", "4"}, {"B", "m", "5"}});
  EXPECT_EQ(built, real);
}

TEST(TempIniFile, ChangesCollectedForAnotherFileAreWrittenOutFirst) {
  // The scene and the INI file of one name share the IniStore's backup ("x.BVD"): the scene's
  // collected change reaches the disk before the INI file's first one is collected, so the backup
  // ends as the INI file's rewrite leaves it.
  const std::string scene = Large("", "[Scene]\r\nA=1\r\n");
  const std::vector<Write> writes = Then(Growing("ResourceFiles", 75), {{"ResourceFiles", "FileSet_1", "again"}});
  std::vector<std::string> files[2];
  for (int way = 0; way < 2; ++way) {
    TempDir dir;
    dir.Write("x.scn", scene);
    EXPECT_TRUE(WriteINIString("Scene", "A", "2", dir.Win("x.scn")));
    if (way == 0) {
      for (const Write& w : writes) WriteINIString(w.section, w.key, w.value, dir.Win("x.ini"));
    } else {
      TempIniFile file(dir.Win("x.ini"));
      file.Load();
      for (const Write& w : writes) file.Write(w.section, w.key, w.value);
      file.Save();
    }
    FlushIniWrites();
    files[way] = {dir.Read("x.ini"), dir.Read("x.scn"), dir.Read("x.BVD")};
  }
  EXPECT_EQ(files[1], files[0]);
  EXPECT_NE(files[0][2], scene);
}

TEST(TempIniFile, AnyMixOfWritesEndsAsKeyByKey) {
  // New sections, new keys of the last section, keys rewritten, sections met again, names that
  // differ only by case or blanks, keys that read as comments or headers, empty values.
  const char* const sections[] = {"A", "b", "B ", " C", "Model1", "model1", "a]b", ""};
  const char* const keys[] = {"k", "K", " k2", "x y", "[z", ";c", "k2 ", "n"};
  const char* const values[] = {"v", " lead", "", "a=b", "tail  ", "w]"};
  for (unsigned seed : {1u, 2u, 3u}) {
    const std::string large = Large("[A]\r\nk=1\r\n", "[b]\r\n K =1\r\n;k2=c\r\n");
    for (const char* start : {"", "[b]\r\nk=1\r\n\r\n\r\n", "\xEF\xBB\xBFtop=1\r\n[A]\r\n", large.c_str()}) {
      std::vector<Write> writes;
      unsigned r = seed;
      auto next = [&](unsigned n) {
        r = r * 1103515245u + 12345u;
        return (r >> 16) % n;
      };
      for (int i = 0; i < 40; ++i) writes.push_back({sections[next(8)], keys[next(8)], values[next(6)]});
      TempDir dir;
      auto [real, built] = BothWays(dir, start, *start != 0, writes);
      EXPECT_EQ(built, real) << "seed " << seed;
    }
  }
}

TEST(TempIniFile, NothingReachesTheDiskBeforeSave) {
  TempDir dir;
  TempIniFile file(dir.Win("t.ini"));
  file.Load();
  EXPECT_FALSE(file.Exists());
  file.Write("A", "k", "v");
  EXPECT_TRUE(file.Exists());
  EXPECT_FALSE(dir.Exists("t.ini"));
  file.Save();
  EXPECT_EQ(dir.Read("t.ini"), "[A]\r\nk=v\r\n");
}

TEST(TempIniFile, AnUnchangedFileIsNotWrittenAgain) {
  TempDir dir;
  dir.Write("t.ini", "[A]\r\nk=v\r\n");
  const std::string before = platform::FileIdentity(dir.Win("t.ini"));
  TempIniFile file(dir.Win("t.ini"));
  file.Load();
  file.Write("A", "k", "v");  // the same value: the text does not change
  file.Save();
  EXPECT_EQ(platform::FileIdentity(dir.Win("t.ini")), before);
}

TEST(TempIniFile, SectionCopiedFromMemoryIsWhatTheFileCopyAppends) {
  const std::string text =
      "[Model1]\r\nSLT = Rock.slt \r\n; note\r\n\r\nPosition=1,2,3\r\n[Model2]\r\nSLT=x\r\n[Empty]\r\n\r\n";
  TempDir dir;
  dir.Write("src.ini", text);
  TempIniFile file(dir.Win("src.ini"));
  file.Load();
  for (const char* section : {"Model1", "model2", "Empty", "Missing"}) {
    platform::WriteFileAtomic(dir.Win("dest.txt"), "");
    const bool copied = AppendINISectionToFile(section, dir.Win("src.ini"), dir.Win("dest.txt"));
    std::string appended;
    EXPECT_EQ(file.AppendSectionTo(section, appended), copied) << section;
    EXPECT_EQ(appended, dir.Read("dest.txt")) << section;
  }
}

TEST(SectionText, CopiesAsTheSectionCopyDoesOnBothEngines) {
  // A section longer than either buffer is cut where the copy cuts it; through the IniStore a
  // blank line ends the copy.
  std::string longSection = "[Long]\r\n";
  for (int i = 0; i < 600; ++i)
    longSection += "Key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
  const std::string small = "[A]\r\nx = 1\r\n\r\ny=2\r\n" + longSection;
  std::string large = small;
  const std::string* const texts[] = {&small, &large};
  while (large.size() < static_cast<size_t>(kIniStoreReadSize)) large += "[Filler]\r\nk=v\r\n";
  for (const std::string* text : texts) {
    TempDir dir;
    dir.Write("src.ini", *text);
    for (const char* section : {"A", "Long", "Nope"}) {
      const bool copied = CopyINISectionToFile(section, dir.Win("src.ini"), dir.Win("dest.txt"));
      const std::optional<std::string> computed = SectionCopyText(section, dir.Win("src.ini"));
      ASSERT_EQ(computed.has_value(), copied) << section;
      if (!copied) continue;
      EXPECT_EQ(*computed, dir.Read("dest.txt")) << section << " of a file of " << text->size();
      if (text == &small) {
        EXPECT_EQ(*SectionCopyTextOf(section, *text), *computed) << section;
      }
    }
  }
}

}  // namespace

TEST(SectionText, EditedCopyIsWhatTheScratchFileGives) {
  // Copies as either engine gives them (the IniStore keeps raw lines: blanks, comments, a lone
  // LF), and the writes a model section receives; the oracle is the scratch file's own path.
  struct Case {
    const char* copy;
    std::vector<KeyWrite> writes;
    bool covered;
  };
  const std::vector<KeyWrite> sltOnly = {{"SLT", "SLTFiles\\Rock_TD_002.slt"}};
  const std::vector<KeyWrite> withSound = {{"SLT", "SLTFiles\\Rock_TD_001.slt"},
                                           {"SoundResourceFile", "Sounds\\birds.wav"},
                                           {"SoundMaxDistance", "  100 "},
                                           {"SoundMinDistance", "a=b"},
                                           {"SoundLooping", ""},
                                           {"SoundForce2D", "F"}};
  const std::vector<Case> cases = {
      {"[Model1]\r\nMCF=Rock.mcf\r\nSLT=Rock.slt\r\nPosition=1,2,3\r\n", sltOnly, true},
      {"[Model1]\r\nMCF=Rock.mcf\r\nSLT=Rock.slt\r\n", withSound, true},
      {"[Model1]\r\n  slt =  Rock.slt  \r\n; note\r\n   \r\nScale = 1 , 2\r\n", withSound, true},
      {"[Model1]\r\nSLT=a.slt\r\nSLT=b.slt\r\nsoundlooping=T\r\n", withSound, true},
      {"[Model1]\r\nMCF=NoSlt.mcf\r\nfree text line\r\n=orphan\r\n[broken\r\n", withSound, true},
      {"[Model1]\r\nSLT=SLTFiles\\Rock_TD_002.slt\r\n", sltOnly, true},  // written value unchanged
      {"[Model1]\r\nMCF=Rock.mcf\r\nSLT=Rock.slt\r\n", {}, true},
      {"[Model1]\r\nSLT=Rock.slt\r\n  \t \r\n", {{"SoundForce2D", "T"}}, true},
      {"[Model1]\r\n   \r\n", sltOnly, true},                // only the written key to copy
      {"[Model1]\r\n   \r\n", {}, false},                    // no line to copy
      {"[Model1]\r\nSLT=a.slt\nMCF=b\r\n", sltOnly, false},  // a lone LF splits the line
      {"[Model1]\r\nSLT=a.slt\r\n", {{"SLT", "x\r\ny"}}, false},
      {"[Model2]\r\nSLT=a.slt\r\n", sltOnly, false},                             // another header
      {"[Model1]\r\n\vSLT\f= a.slt\t\r\n\f\r\nk =\v\r\n", withSound, true},      // every profile blank
      {"[Model1]\r\nSLT=a\rb\r\n", sltOnly, false},                              // a lone CR
      {"[Model1]\r\nSLT=a.slt\r\r\n", sltOnly, false},                           // a CR at the end
      {"[Model1]\r\nMCF=a\r\n", {{"SLT", std::string_view("x\0y", 3)}}, false},  // a NUL written
  };
  for (const Case& c : cases) {
    TempDir dir;
    TempIniFile scratch(dir.Win("scratch.txt"));
    scratch.Load();
    scratch.Replace(c.copy);
    bool ok = true;
    for (const auto& [key, value] : c.writes) ok = scratch.Write("Model1", std::string(key), std::string(value)) && ok;
    std::string expected;
    ok = scratch.AppendSectionTo("Model1", expected) && ok;
    const std::optional<std::string> edited = EditedSectionCopy(c.copy, "Model1", c.writes);
    EXPECT_EQ(edited.has_value(), c.covered) << c.copy;
    if (!edited) continue;
    EXPECT_TRUE(ok) << c.copy;
    EXPECT_EQ(*edited, expected) << c.copy;
  }
}

TEST(SectionText, EditOnTheLinesOfEitherEngineIsTheEditOfTheCopy) {
  // Section bodies as a scene may hold them, read by both engines (a small file through the
  // profile functions, one past kIniStoreReadSize through the IniStore), edited on their lines
  // into a text that already holds something; the oracle is the scratch file's path on the copy
  // the old code made of the same lines.
  const std::string bodies[] = {
      "MCF=Rock.mcf\r\nSLT=Rock.slt\r\nPosition=1,2,3\r\n",
      "\r\n\r\n  slt =  Rock.slt  \r\n; note\r\n\vScale\f= 1 , 2\t\r\n\r\n",
      "SLT=a.slt\r\nSLT=b.slt\r\nsoundlooping=T\r\n=orphan\r\nfree text\r\n[broken\r\n",
      "SLT=a\rb\r\nMCF=c\r\n",  // a lone CR: kept in the line by the IniStore
      "SLT=a\nb\r\n",           // a lone LF
      std::string("SLT=a\0b\r\n", 9),
      "SLT=" + std::string(300, 'v') + "\r\n",
      "   \r\n",
      "",
  };
  const std::vector<KeyWrite> writeSets[] = {
      {},
      {{"SLT", "SLTFiles\\Rock_TD_002.slt"}},
      {{"SLT", " n.slt "}, {"SoundResourceFile", "S.wav"}, {"SoundMaxDistance", "\v100\f"}, {"SoundLooping", ""}},
  };
  for (const bool store : {false, true}) {
    for (const std::string& body : bodies) {
      std::string text = "[Other]\r\nk=v\r\n[Model1]\r\n" + body + "[model1]\r\nLater=1\r\n";
      while (store && text.size() < static_cast<size_t>(kIniStoreReadSize)) text += "[Filler]\r\nk=v\r\n";
      TempDir dir;
      dir.Write("scene.scn", text);
      const std::string file = dir.Win("scene.scn");
      const std::vector<std::optional<std::string>> copies = EachSectionCopyText("Model1", file);
      for (const std::vector<KeyWrite>& writes : writeSets) {
        std::vector<std::vector<std::string>> storage;
        const std::vector<std::vector<std::string_view>> sections = EachSectionLines("Model1", file, storage);
        ASSERT_EQ(sections.size(), copies.size());
        ASSERT_FALSE(sections.empty());
        std::string copy;
        AppendSectionLinesText(copy, "Model1", sections.front());
        EXPECT_EQ(SectionCopySize("Model1", sections.front()), copy.size());
        if (copies.front()) {
          EXPECT_EQ(copy, *copies.front());
        }
        std::string out = "before\r\n";
        const bool edited = AppendEditedSection(out, "Model1", sections.front(), writes);
        const std::string what = (store ? "IniStore: " : "profile: ") + body;
        if (!edited) {
          EXPECT_EQ(out, "before\r\n") << what;
          EXPECT_EQ(EditedSectionCopy(copy, "Model1", writes), std::nullopt) << what;
          continue;
        }
        TempIniFile scratch(dir.Win("scratch.txt"));
        scratch.Load();
        scratch.Replace(copy);
        for (const auto& [key, value] : writes) scratch.Write("Model1", std::string(key), std::string(value));
        std::string expected = "before\r\n";
        ASSERT_TRUE(scratch.AppendSectionTo("Model1", expected)) << what;
        EXPECT_EQ(out, expected) << what;
      }
    }
  }
}

TEST(SectionText, EachCopyIsEverySectionOfTheNameOnBothEngines) {
  const std::string sections = "[A]\r\nx = 1 \r\n; note\r\n\r\n  \r\ny=2\r\n[B]\r\nk=v\r\n[a]\r\n[A]\r\nz=3\r\n";
  std::string large = sections;
  while (large.size() < static_cast<size_t>(kIniStoreReadSize)) large += "[Filler]\r\nk=v\r\n";
  const std::string* const texts[] = {&sections, &large};
  for (const std::string* text : texts) {
    TempDir dir;
    dir.Write("src.ini", *text);
    const std::string file = dir.Win("src.ini");
    const bool store = text == &large;
    for (const char* section : {"A", "b", "Nope"}) {
      std::vector<std::optional<std::string>> expected;
      for (const std::vector<std::string>& lines :
           store ? GetINISectionsEm(section, file) : platform::GetProfileSections(section, file))
        expected.push_back(SectionLinesText(section, lines));
      EXPECT_EQ(EachSectionCopyText(section, file), expected) << section << (store ? " (IniStore)" : "");
    }
  }
}
