// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/SectionCopy.h"

#include <gtest/gtest.h>

#include <string>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "runtime/Messages.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::TempDir;

namespace {

std::string Pad(const std::string& head, size_t size) {
  std::string text = head + "[Pad]\r\n";
  while (text.size() < size) text += ";" + std::string(97, 'p') + "\r\n";
  return text;
}

class SectionCopy : public ::testing::Test {
 protected:
  void SetUp() override { FlushIniWrites(); }
  void TearDown() override { FlushIniWrites(); }
  std::string File(const std::string& bytes, const std::string& name) {
    dir.Write(name, bytes);
    return dir.Win(name);
  }
  TempDir dir;
  MessageRecorder rec;
  ScopedMessenger scope{&rec};
};

TEST_F(SectionCopy, SmallFileThroughTheProfileFunction) {
  const std::string src = File("[Other]\r\nx=1\r\n[Model]\r\n  a = 1 \r\n;c\r\n\r\nplain\r\nb=\"2\"\r\n", "src.ini");
  File("old content\r\n", "dst.ini");
  EXPECT_TRUE(CopyINISectionToFile("Model", src, dir.Win("dst.ini")));
  EXPECT_EQ(dir.Read("dst.ini"), "[Model]\r\na=1\r\nplain\r\nb=\"2\"\r\n");
  EXPECT_TRUE(AppendINISectionToFile("Other", src, dir.Win("dst.ini")));
  EXPECT_EQ(dir.Read("dst.ini"), "[Model]\r\na=1\r\nplain\r\nb=\"2\"\r\n[Other]\r\nx=1\r\n");
  EXPECT_TRUE(AppendINISectionToFile("Other", src, dir.Win("created.ini")));
  EXPECT_EQ(dir.Read("created.ini"), "[Other]\r\nx=1\r\n");
  EXPECT_TRUE(rec.messages.empty());
}

// A blank line inside a section of a large file is left out of the copy; the keys after it are
// the section's too and are copied.
TEST_F(SectionCopy, LargeFileThroughTheIniStoreSkipsBlankLines) {
  const std::string src = File(Pad("[Model]\r\n a = 1\r\nb=2\r\n\r\nc=3\r\n\r\n", 70000), "src.scn");
  EXPECT_TRUE(CopyINISectionToFile("Model", src, dir.Win("dst.ini")));
  EXPECT_EQ(dir.Read("dst.ini"), "[Model]\r\n a = 1\r\nb=2\r\nc=3\r\n");
}

TEST_F(SectionCopy, MissingOrEmptySectionsCopyNothing) {
  const std::string small = File("[Empty]\r\n;only a comment\r\n[S]\r\nk=1\r\n", "small.ini");
  const std::string large = File(Pad("[Empty]\r\n[S]\r\nk=1\r\n", 70000), "large.ini");
  for (const std::string& src : {small, large}) {
    EXPECT_FALSE(CopyINISectionToFile("Missing", src, dir.Win("dst.ini")));
    EXPECT_FALSE(CopyINISectionToFile("Empty", src, dir.Win("dst.ini")));
    EXPECT_FALSE(AppendINISectionToFile("Missing", src, dir.Win("dst.ini")));
  }
  EXPECT_FALSE(dir.Exists("dst.ini"));
  EXPECT_TRUE(rec.messages.empty());
}

// A section is copied whole, however long it is and however long its lines are: a copy cut to a
// fixed buffer would drop the keys after the cut (a model's Position, Rotation and Scale after a
// long line) and cut the line itself.
TEST_F(SectionCopy, LongSectionsAndLongLinesAreCopiedWhole) {
  std::string many;
  for (int i = 0; i < 200; ++i) many += "key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
  const std::string longLine = "Note=" + std::string(5000, 'n') + "\r\n";
  const std::string keys = "Position=1.0,2.0,3.0\r\nRotation=0.0,0.0,0.0\r\nScale=1.0,1.0,1.0\r\n";
  for (const std::string& body : {many, "SLT=Rock.slt\r\n" + longLine + keys, longLine + longLine + keys}) {
    const std::string small = File("[Long]\r\n" + body + "[Next]\r\nx=1\r\n", "small.ini");
    EXPECT_TRUE(CopyINISectionToFile("Long", small, dir.Win("a.ini")));
    EXPECT_EQ(dir.Read("a.ini"), "[Long]\r\n" + body);
    const std::string large = File(Pad("[Long]\r\n" + body, 70000), "large.ini");
    EXPECT_TRUE(CopyINISectionToFile("Long", large, dir.Win("b.ini")));
    EXPECT_EQ(dir.Read("b.ini"), "[Long]\r\n" + body);
  }
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(SectionCopy, CollectedWritesToTheSourceAreCopied) {
  const std::string src = File(Pad("[Model]\r\na=1\r\n", 70000), "src.scn");
  EXPECT_TRUE(WriteINIString("Model", "a", "2", src));
  EXPECT_TRUE(CopyINISectionToFile("Model", src, dir.Win("dst.ini")));
  EXPECT_EQ(dir.Read("dst.ini"), "[Model]\r\na=2\r\n");
}

TEST_F(SectionCopy, AMissingSourceIsReportedAsAFailure) {
  EXPECT_FALSE(CopyINISectionToFile("S", dir.Win("missing.ini"), dir.Win("dst.ini")));
  EXPECT_FALSE(AppendINISectionToFile("S", dir.Win("missing.ini"), dir.Win("dst.ini")));
  EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Unexpected error in CopyINISectionToFile  53 - File not found",
                                                   "Unexpected error in AppendINISectionToFile  53 - File not found"}));
  EXPECT_FALSE(dir.Exists("dst.ini"));
}

}  // namespace
