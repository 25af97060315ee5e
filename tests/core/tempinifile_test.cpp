// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/TempIniFile.h"

#include <gtest/gtest.h>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "ini/SectionCopy.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "processing/SectionText.h"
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
  return {platform::ReadFile(real), platform::ReadFile(built)};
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

TEST(TempIniFile, AnyMixOfWritesEndsAsKeyByKey) {
  // New sections, new keys of the last section, keys rewritten, sections met again, names that
  // differ only by case or blanks, keys that read as comments or headers, empty values.
  const char* const sections[] = {"A", "b", "B ", " C", "Model1", "model1", "a]b", ""};
  const char* const keys[] = {"k", "K", " k2", "x y", "[z", ";c", "k2 ", "n"};
  const char* const values[] = {"v", " lead", "", "a=b", "tail  ", "w]"};
  for (unsigned seed : {1u, 2u, 3u}) {
    for (const char* start : {"", "[b]\r\nk=1\r\n\r\n\r\n", "\xEF\xBB\xBFtop=1\r\n[A]\r\n"}) {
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
