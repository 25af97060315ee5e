// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/IniAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini/IniSections.h"
#include "ini/IniStore.h"
#include "ini/NumberedSections.h"
#include "platform/Profile.h"
#include "runtime/Messages.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::TempDir;
using namespace std::string_literals;

namespace {

// head, then a padding section of comment lines, exactly `size` bytes long.
std::string Sized(const std::string& head, size_t size) {
  std::string text = head + "[Pad]\r\n";
  while (text.size() + 100 < size) text += ";" + std::string(97, 'p') + "\r\n";
  text += ";" + std::string(size - text.size() - 3, 'p') + "\r\n";
  return text;
}

class IniAccess : public ::testing::Test {
 protected:
  void SetUp() override { FlushIniWrites(); }
  void TearDown() override { FlushIniWrites(); }
  std::string File(const std::string& bytes, const std::string& name = "p.ini") {
    dir.Write(name, bytes);
    return dir.Win(name);
  }
  TempDir dir;
  MessageRecorder rec;
  ScopedMessenger scope{&rec};
  ScopedServices services;
};

TEST_F(IniAccess, ReadSwitchIsAt65535Bytes) {
  const std::string head = "[S]\r\nk = v\r\n";
  const std::string small = File(Sized(head, 65534), "small.ini");
  const std::string large = File(Sized(head, 65535), "large.ini");
  ASSERT_EQ(dir.Read("small.ini").size(), 65534u);
  ASSERT_EQ(dir.Read("large.ini").size(), 65535u);
  EXPECT_EQ(GetINIString("S", "k", small), "v");   // profile function: trimmed
  EXPECT_EQ(GetINIString("S", "k", large), " v");  // IniStore: the blank after "=" stays
  services->iniEngine = IniEngine::Store;
  EXPECT_EQ(GetINIString("S", "k", small), " v");
  services->iniEngine = IniEngine::Profile;
  EXPECT_EQ(GetINIString("S", "k", large), "v");
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(IniAccess, WriteSwitchIsAt63999Bytes) {
  const std::string head = "[S]\r\nk=v\r\n";
  const std::string small = File(Sized(head, 63998), "small.ini");
  const std::string large = File(Sized(head, 63999), "large.ini");
  EXPECT_TRUE(WriteINIString("S", "k", "", small));
  EXPECT_TRUE(WriteINIString("S", "k", "", large));
  EXPECT_EQ(dir.Read("small.ini").substr(0, 10), "[S]\r\nk=\r\n[");  // the key stays, empty
  EXPECT_EQ(dir.Read("large.ini").substr(0, 8), "[S]\r\n[Pa");      // the key line is gone
  EXPECT_TRUE(dir.Exists("large.BVD"));
  EXPECT_FALSE(dir.Exists("small.BVD"));
}

TEST_F(IniAccess, NotFoundAndMissingAllReadEmpty) {
  const std::string f = File("[S]\r\nliteral=NotFound\r\nempty=\r\nk=1\r\n");
  EXPECT_EQ(GetINIString("S", "literal", f), "");
  EXPECT_EQ(GetINIString("S", "empty", f), "");
  EXPECT_EQ(GetINIString("S", "missing", f), "");
  EXPECT_EQ(GetINIString("Missing", "k", f), "");
  EXPECT_EQ(GetINIString("S", "k", f), "1");
  const std::string large = File(Sized("[S]\r\nliteral=NotFound\r\n", 70000), "large.ini");
  EXPECT_EQ(GetINIString("S", "literal", large), "");
  EXPECT_EQ(GetINIString("S", "missing", large), "");
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(IniAccess, LongValuesAreCut) {
  const std::string value(300, 'x');
  const std::string small = File("[S]\r\nk=" + value + "\r\n", "small.ini");
  const std::string large = File(Sized("[S]\r\nk=" + value + "\r\n", 70000), "large.ini");
  EXPECT_EQ(GetINIString("S", "k", small), std::string(254, 'x'));
  EXPECT_EQ(GetINIString("S", "k", large), std::string(255, 'x'));
}

TEST_F(IniAccess, MissingFileShowsTheMessageOnce) {
  const std::string f = dir.Win("missing.ini");
  EXPECT_EQ(GetINIString("S", "k", f), "");
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, "Unexpected error in GetINIString for file: " + f + "  \nFile not found ( 53)");
  EXPECT_EQ(rec.messages[0].icon, MsgIcon::None);
}

TEST_F(IniAccess, WriteCreatesAMissingFileButNotAMissingFolder) {
  EXPECT_TRUE(WriteINIString("S", "k", "v", dir.Win("new.ini")));
  EXPECT_EQ(dir.Read("new.ini"), "[S]\r\nk=v\r\n");
  const std::string f = dir.Win("no\\such\\new.ini");
  EXPECT_FALSE(WriteINIString("S", "k", "v", f));
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, "Unexpected error in WriteINIString for file: " + f + "  \nPath not found ( 76)");
}

TEST_F(IniAccess, CollectedWritesAreSeenByTheNextRead) {
  const std::string f = File(Sized("[S]\r\nk=1\r\n", 64000));
  EXPECT_TRUE(WriteINIString("S", "k", "2", f));
  EXPECT_TRUE(WriteINIString("S", "new", "3", f));
  EXPECT_TRUE(IniStore().PendingDirty);
  EXPECT_EQ(GetINIString("S", "k", f), "2");  // a profile read: the changes went to disk first
  EXPECT_EQ(GetINIString("S", "new", f), "3");
  EXPECT_FALSE(IniStore().PendingDirty);
}

TEST_F(IniAccess, ACollectedWriteDoesNotOverwriteALaterProfileWrite) {
  // The file shrinks below the write switch point while a change is still collected.
  const std::string f = File(Sized("[S]\r\nk=1\r\n[Big]\r\nb=" + std::string(200, 'b') + "\r\n", 63999));
  EXPECT_TRUE(WriteINIString("S", "k", "2", f));
  EXPECT_TRUE(WriteINIString("Pad", "", "", f));  // section deleted at once: the file is small now
  EXPECT_TRUE(WriteINIString("S", "k", "3", f));  // through the profile function
  EXPECT_EQ(GetINIString("S", "k", f), "3");
  EXPECT_TRUE(FlushIniWrites());
  EXPECT_EQ(GetINIString("S", "k", f), "3");
}

TEST_F(IniAccess, DeletionsThroughEitherEngine) {
  for (IniEngine engine : {IniEngine::Profile, IniEngine::Store}) {
    services->iniEngine = engine;
    const std::string f = File("[S]\r\na=1\r\nb=2\r\n[T]\r\nt=1\r\n");
    EXPECT_TRUE(DeleteINIKey("S", "a", f));
    EXPECT_TRUE(DeleteINISection("T", f));
    EXPECT_EQ(dir.Read("p.ini"), "[S]\r\nb=2\r\n");
    EXPECT_TRUE(DeleteINIKey("S", "a", dir.Win("missing.ini")));
    EXPECT_FALSE(dir.Exists("missing.ini"));
  }
}

// Numbered sections a scene may hold, each line a case the one-pass reading must take as the
// lookup of each section by name takes it.
const std::string kOddModels =
    "[Model1]\r\nSLT=a.slt\r\n"
    "[Model2]\r\nSLT=first.slt\r\n[Model2]\r\nSLT=second.slt\r\n"  // first wins
    "[model3]\r\n slt = b.slt \r\n[MODEL3]\r\nSLT=c.slt\r\n"       // case, blanks
    "[ Model4 ]\r\nSLT=d.slt\r\n"                                  // blanks inside
    "[Model5]\r\nName=x\r\n[Model05]\r\nSLT=e.slt\r\n"             // no key; leading zero
    "[Model6] ;c\r\nSLT=f.slt\r\n"                                 // header with a comment
    "[Model7]\r\nSLT=NotFound\r\n[Model8]\r\nSLT=g=h.slt\r\n"      // NotFound; a second "="
    "[Model9]\r\nSLT="s +
    std::string(300, 'v') +  // longer than the cut
    "\r\n"
    "[Model10]\r\nA=1\r\nB=2\r\nC=3\r\nD=4\r\nE=5\r\nF=6\r\nG=7\r\nH=8\r\nI=9\r\nJ=1\r\n"
    "K=1\r\nL=1\r\nM=1\r\nN=1\r\nO=1\r\nP=1\r\nQ=1\r\nSLT=long.slt\r\n"  // past 16 lines
    "[Model11]\r\n[Model12]\r\nSLT=h.slt\r\n"                            // empty section
    "[Model13]\nSLT=lf.slt\n[Model14]\nSLT=i.slt\r\n"                    // LF line ends
    "[Model15]\r\nSL\0T=nul.slt\r\nSLT=j\0k.slt\r\n"                     // NUL bytes
    "[Model16]\r\n;SLT=comment\r\nSLT\r\nSLT=k.slt\r\n"                  // comment, no "="
    "[Model17]\r\nSLT=l.slt\r\n[Model1x]\r\nSLT=m.slt\r\n[Model-18]\r\nSLT=n.slt\r\n"
    "[Model18]\r\nSLT=o.slt\r\n[Model99]\r\nSLT=far.slt\r\n[Model0]\r\nSLT=zero.slt\r\n"s;

// Numbered sections as a scene holds them: in order from 1, without a gap (one lacks the key).
const std::string kOrderedModels =
    "[Model1]\r\nSLT=a.slt\r\n[Model2]\r\nSLT=b.slt\r\n[model3]\r\nName=x\r\n[Model4]\r\nSLT=d.slt\r\n";

TEST_F(IniAccess, NumberedValuesReadTogetherAreTheValuesReadOneByOne) {
  for (const bool large : {true, false})
    for (const std::string* texts : {&kOddModels, &kOrderedModels}) {
      const std::string& models = *texts;
      SCOPED_TRACE(large ? "IniStore" : "profile functions");
      SCOPED_TRACE(texts == &kOddModels ? "odd sections" : "sections in order");
      const std::string text = large ? Sized(models, 70000) : models + "[Pad]\r\n";
      const std::string file = File(text, large ? "large.scn" : "small.scn");
      for (const int64_t last : {int64_t{0}, int64_t{18}, int64_t{98}, int64_t{2000000000}}) {
        for (const char* key : {"SLT", " slt ", "Name", "Missing"}) {
          const NumberedINIStrings together("Model", key, last, file);
          for (int64_t n = 0; n <= 101; ++n)
            EXPECT_EQ(together(n), GetINIString("Model" + std::to_string(n), key, file))
                << "last " << last << ", key '" << key << "', Model" << n;
        }
      }
      EXPECT_EQ(NumberedINIStrings("MODEL", "SLT", 20, file)(2), texts == &kOddModels ? "first.slt" : "b.slt");
      EXPECT_TRUE(rec.messages.empty());
    }
}

TEST_F(IniAccess, NumberedValuesOfAMissingFileAreReportedAsEachReadReportsThem) {
  const std::string missing = dir.Win("missing.scn");
  const NumberedINIStrings together("Model", "SLT", 3, missing);
  EXPECT_EQ(together(1), "");
  ASSERT_EQ(rec.messages.size(), 1u);  // as GetINIString reports it, at the read
  EXPECT_EQ(rec.messages[0].text.rfind("Unexpected error in GetINIString for file: ", 0), 0u);
}

TEST_F(IniAccess, SectionNamesWalkedAreTheNamesListed) {
  // Duplicates, an unclosed header, text after "]", NUL bytes in a name, an empty name.
  const std::string odd = "[A]\r\n[a]\r\n[B\r\n[C]x]\r\n[D\0E]\r\n[]\r\n[F\0]\r\n[\0G]\r\n[Model7]\r\n"s;
  for (const bool large : {true, false}) {
    SCOPED_TRACE(large ? "IniStore" : "profile functions");
    const std::string file = File(large ? Sized(odd, 70000) : odd, large ? "large.ini" : "small.ini");
    std::vector<std::string> walked;
    ForEachINISectionName(file, [&](std::string_view name) { walked.emplace_back(name); });
    EXPECT_EQ(walked, ReadINISectionNames(file));
    EXPECT_EQ(LastNumberedSection("Model", 1, 100, file), 7);
  }
  std::vector<std::string> walked;
  ForEachINISectionName(dir.Win("missing.ini"), [&](std::string_view name) { walked.emplace_back(name); });
  EXPECT_TRUE(walked.empty());
}

}  // namespace
