// SPDX-License-Identifier: GPL-3.0-or-later
#include "prj/EditPRJ.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "app/Credits.h"
#include "checker/ChangeLog.h"
#include "controls/Main.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "runtime/Messages.h"
#include "shell/DemoInstallation.h"
#include "shell/ValueFormView.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::TempDir;

namespace {

const std::string kEq(70, '=');

void Put(std::string& bytes, size_t offset, const std::string& text) {
  bytes.replace(offset, text.size(), text);
}

// A PRJ file whose bytes outside the known fields are all different from NUL and from each
// other's neighbours, so any stray write shows.
std::string PrjWithBusyGaps() {
  std::string bytes = SamplePRJBytes("Dune");
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\0') bytes[i] = static_cast<char>('a' + i % 26);
  // The known fields get their sample text back, NUL padded.
  std::string sample = SamplePRJBytes("Dune");
  for (auto [off, width] : std::initializer_list<std::pair<size_t, size_t>>{{1286, 38},
                                                                            {1550, 4},
                                                                            {1555, 4},
                                                                            {1560, 4},
                                                                            {1565, 4},
                                                                            {1581, 4},
                                                                            {1597, 4},
                                                                            {1613, 5},
                                                                            {1618, 5},
                                                                            {1623, 4},
                                                                            {1628, 4},
                                                                            {1633, 4}})
    bytes.replace(off, width, sample.substr(off, width));
  return bytes;
}

std::vector<std::string> Leftovers(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Native()))
    if (e.path().filename() != "Dune.prj" && e.path().filename() != "Dune_Changes.txt")
      names.push_back(e.path().filename().string());
  return names;
}

class EditPRJTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.PRJfileFull = dir.Win("Dune.prj");
    s.ChangeLogFull = dir.Win("Dune_Changes.txt");
    s.GenerateLogFile = true;
    s.StatusMessage = "Success!!  No errors found.";
    original = PrjWithBusyGaps();
    dir.Write("Dune.prj", original);
    for (const char* c : {ctl::Main::chkAddCubeFile, ctl::Main::chkModifyAmbientColor, ctl::Main::chkModifySunLocation,
                          ctl::Main::chkModifySunColor, ctl::Main::chkModifyFogColor, ctl::Main::chkPRJfileReadOnly})
      main.Declare(c).value = 0;
  }
  void TearDown() override { platform::SetFaultHook({}); }

  void Tick(const char* check, int value = 1) { main.Declare(check).value = value; }
  void Type(const char* box, const std::string& text) { main.Declare(box).text = text; }
  void TickEverything() {
    Tick(ctl::Main::chkAddCubeFile);
    Type(ctl::Main::comboCubeFile, "Terra09.cub");
    Tick(ctl::Main::chkModifyAmbientColor);
    Type(ctl::Main::mskAmbientColor, "64");
    Tick(ctl::Main::chkModifySunLocation);
    Type(ctl::Main::mskHeading, "12.5");
    Type(ctl::Main::mskPitch, "30.2");
    Tick(ctl::Main::chkModifySunColor);
    Type(ctl::Main::mskSunColorRGB_Red, "1");
    Type(ctl::Main::mskSunColorRGB_Green, "22");
    Type(ctl::Main::mskSunColorRGB_Blue, "255");
    Tick(ctl::Main::chkModifyFogColor);
    Type(ctl::Main::mskColorRGB_Red, "9");
    Type(ctl::Main::mskColorRGB_Green, "");
    Type(ctl::Main::mskColorRGB_Blue, "100");
  }
  std::string Prj() const { return dir.Read("Dune.prj"); }
  std::string Log() const { return dir.Read("Dune_Changes.txt"); }

  TempDir dir;
  AppState s;
  ValueFormView main{vpm::forms::kMain};
  std::string original;
  MessageRecorder messages;
  ScopedMessenger scoped{&messages};
};

TEST_F(EditPRJTest, NoOptionLeavesTheFileAsItWasAndLogsOnlyTheOutcome) {
  EditPRJ(s, main);
  EXPECT_EQ(Prj(), original);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_EQ(Log(), "Processing PRJ file updates...\r\n\r\n\r\nComplete.\r\n" + kEq + "\r\n");
}

TEST_F(EditPRJTest, WritesEveryTickedOptionInsideItsFieldsOnly) {
  TickEverything();
  EditPRJ(s, main);
  ASSERT_TRUE(messages.messages.empty()) << ::testing::PrintToString(messages.Texts());
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_EQ(s.StatusMessage, "Complete.");

  std::string expected = original;
  auto field = [&](size_t off, size_t cleared, const std::string& text) {
    expected.replace(off, cleared, cleared, '\0');
    Put(expected, off, text);
  };
  field(1286, 37, "Terra09.cub");
  for (size_t off : {1565u, 1581u, 1597u}) field(off, 4, "64");
  field(1613, 5, "12.5");
  field(1618, 5, "30.2");
  field(1623, 4, "1");
  field(1628, 4, "22");
  field(1633, 4, "255");
  field(1550, 4, "9");
  field(1555, 4, "");
  field(1560, 4, "100");
  EXPECT_EQ(Prj(), expected);
  EXPECT_EQ(Prj().size(), original.size());
  // The bytes between the colour components and after the 37 cleared cube bytes are the editor's.
  for (size_t off : {1554u, 1559u, 1564u, 1569u, 1627u, 1632u, 1637u, 1323u})
    EXPECT_EQ(Prj()[off], original[off]) << off;
  // A heading of 12.5 is four characters and one NUL.
  EXPECT_EQ(Prj().substr(1613, 5), std::string("12.5\0", 5));

  EXPECT_EQ(Log(),
            "Processing PRJ file updates...\r\n\r\n"
            "Cube File Update ----> Terra09.cub\r\n"
            "Updated Ambient -----> Brightness = 64\r\n"
            "Updated Sun Pos. ----> Heading = 12.5\r\n"
            "Updated Sun Pos. ----> Pitch   = 30.2\r\n"
            "Modified Sun Color --> Red   = 1\r\n"
            "Modified Sun Color --> Green = 22\r\n"
            "Modified Sun Color --> Blue  = 255\r\n"
            "Modified Fog Color --> Red   = 9\r\n"
            "Modified Fog Color --> Green = \r\n"
            "Modified Fog Color --> Blue  = 100\r\n"
            "\r\nComplete.\r\n" +
                kEq + "\r\n");
}

TEST_F(EditPRJTest, AShortCubeNameClearsThirtySevenBytesAndNeverTheThirtyEighth) {
  std::string bytes = original;
  Put(bytes, 1286, std::string(38, 'X'));  // a full-width old name without NUL
  dir.Write("Dune.prj", bytes);
  Tick(ctl::Main::chkAddCubeFile, 2);  // greyed counts as ticked for the cube
  Type(ctl::Main::comboCubeFile, "a.cub");
  EditPRJ(s, main);
  const std::string after = Prj();
  EXPECT_EQ(after.substr(1286, 5), "a.cub");
  EXPECT_EQ(after.substr(1291, 32), std::string(32, '\0'));
  EXPECT_EQ(after[1323], 'X');
  EXPECT_EQ(after.substr(0, 1286), bytes.substr(0, 1286));
  EXPECT_EQ(after.substr(1324), bytes.substr(1324));
}

TEST_F(EditPRJTest, OnlyValueOneTicksTheOtherOptions) {
  Tick(ctl::Main::chkModifyAmbientColor, 2);
  Tick(ctl::Main::chkModifySunLocation, 2);
  Tick(ctl::Main::chkModifySunColor, 2);
  Tick(ctl::Main::chkModifyFogColor, 2);
  Type(ctl::Main::mskAmbientColor, "1");
  EditPRJ(s, main);
  EXPECT_EQ(Prj(), original);
}

TEST_F(EditPRJTest, TheLogIsLeftAloneWhileItIsOff) {
  s.GenerateLogFile = false;
  TickEverything();
  EditPRJ(s, main);
  EXPECT_NE(Prj(), original);
  EXPECT_FALSE(dir.Exists("Dune_Changes.txt"));
  EXPECT_EQ(s.StatusMessage, "Success!!  No errors found.");  // "Complete." is only for the log
}

TEST_F(EditPRJTest, AReadOnlyFileWithoutItsBoxTickedFailsAtTheFirstWriteAndStaysWhole) {
  platform::SetAttr(s.PRJfileFull, 33);
  EditPRJ(s, main);  // nothing to write: nothing fails
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_TRUE(messages.messages.empty());

  Tick(ctl::Main::chkModifySunLocation);
  Type(ctl::Main::mskHeading, "10");
  Type(ctl::Main::mskPitch, "20");
  EditPRJ(s, main);
  EXPECT_TRUE(s.ProcessingError);
  const std::string text = "Unexpected error in EditPRJ \n\n 70 - Permission denied";
  ASSERT_EQ(messages.Texts(), std::vector<std::string>{text});
  EXPECT_EQ(messages.messages[0].buttons, MsgButtons::OK);
  EXPECT_FALSE(messages.messages[0].title.has_value());
  EXPECT_EQ(Prj(), original);
  EXPECT_EQ(platform::GetAttr(s.PRJfileFull), 33);
  // The section shows no update that did not happen and ends with the failure.
  const std::string second = Log().substr(Log().find(kEq) + kEq.size() + 2);
  EXPECT_EQ(second, "Processing PRJ file updates...\r\n\r\n\r\n" + text + "\r\n" + kEq + "\r\n");
  EXPECT_TRUE(Leftovers(dir).empty()) << ::testing::PrintToString(Leftovers(dir));
}

TEST_F(EditPRJTest, ItsReadOnlyBoxMakesTheFileReadOnlyAgainAfterSuccessAndFailure) {
  platform::SetAttr(s.PRJfileFull, 33);
  Tick(ctl::Main::chkPRJfileReadOnly);
  Tick(ctl::Main::chkModifyAmbientColor);
  Type(ctl::Main::mskAmbientColor, "200");
  EditPRJ(s, main);
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_EQ(Prj().substr(1565, 4), std::string("200\0", 4));
  EXPECT_EQ(platform::GetAttr(s.PRJfileFull), 33);

  const std::string before = Prj();
  platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Write && path == s.PRJfileFull ? 61 : 0;
  });
  Type(ctl::Main::mskAmbientColor, "7");
  EditPRJ(s, main);
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unexpected error in EditPRJ \n\n 61 - Disk full"});
  EXPECT_EQ(Prj(), before);
  EXPECT_EQ(platform::GetAttr(s.PRJfileFull), 33);
}

TEST_F(EditPRJTest, AReplacementThatBreaksOffMidwayLeavesTheOldFileWhole) {
  TickEverything();
  // Let the temporary file grow to 2000 bytes only: the write stops in the middle of the copy.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 2000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  s.GenerateLogFile = false;  // the log would hit the limit too
  EditPRJ(s, main);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(s.ProcessingError);
  ASSERT_EQ(messages.messages.size(), 1u);
  // The file system says the file is too large: the runtime's Path/File access error.
  EXPECT_EQ(messages.messages[0].text, "Unexpected error in EditPRJ \n\n 75 - Path/File access error");
  EXPECT_EQ(Prj(), original);
  EXPECT_TRUE(Leftovers(dir).empty()) << ::testing::PrintToString(Leftovers(dir));
}

TEST_F(EditPRJTest, ATextLongerThanItsFieldIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* check;
    const char* box;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {ctl::Main::chkAddCubeFile, ctl::Main::comboCubeFile, std::string(38, 'c'),
       "Error in EditPRJ.  The Sky Cube text \"" + std::string(38, 'c') +
           "\" is longer than its 37 characters in the PRJ file.  The PRJ file was not changed."},
      {ctl::Main::chkModifySunLocation, ctl::Main::mskHeading, "123.45",
       "Error in EditPRJ.  The Sun Heading text \"123.45\" is longer than its 5 characters in the PRJ file.  The PRJ "
       "file was not changed."},
      {ctl::Main::chkModifyFogColor, ctl::Main::mskColorRGB_Blue, "12345",
       "Error in EditPRJ.  The Fog Color text \"12345\" is longer than its 4 characters in the PRJ file.  The PRJ file "
       "was not changed."},
  };
  for (const Case& c : cases) {
    SetUp();
    TickEverything();
    Type(c.box, c.text);
    messages.messages.clear();
    s.ProcessingError = false;
    EditPRJ(s, main);
    EXPECT_TRUE(s.ProcessingError) << c.box;
    ASSERT_EQ(messages.messages.size(), 1u) << c.box;
    EXPECT_EQ(messages.messages[0].text, c.message);
    EXPECT_EQ(messages.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages.messages[0].title, s.MsgTitle);
    EXPECT_EQ(s.StatusMessage, c.message);
    EXPECT_EQ(Prj(), original) << c.box;
    main = ValueFormView(vpm::forms::kMain);
  }
  // A text that fills its field exactly is fine: it then has no NUL of its own.
  SetUp();
  Tick(ctl::Main::chkAddCubeFile);
  Type(ctl::Main::comboCubeFile, std::string(37, 'd'));
  messages.messages.clear();
  s.ProcessingError = false;
  EditPRJ(s, main);
  EXPECT_FALSE(s.ProcessingError);
  EXPECT_EQ(Prj().substr(1286, 38), std::string(37, 'd') + original[1323]);
}

TEST_F(EditPRJTest, AFileTooShortForAFieldIsRefusedAndKeptAsItIs) {
  const std::string shortFile = original.substr(0, 1600);  // ends inside the sun fields
  dir.Write("Dune.prj", shortFile);
  Tick(ctl::Main::chkModifySunLocation);
  Type(ctl::Main::mskHeading, "1");
  Type(ctl::Main::mskPitch, "2");
  EditPRJ(s, main);
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error in EditPRJ.  " + s.PRJfileFull +
                                                       " is too short to hold the Sun Heading field.  The PRJ file "
                                                       "was not changed."});
  EXPECT_EQ(Prj(), shortFile);
}

TEST_F(EditPRJTest, AMissingFileFailsWithoutOpeningALogSection) {
  std::filesystem::remove(dir.Native("Dune.prj"));
  Tick(ctl::Main::chkPRJfileReadOnly);
  Tick(ctl::Main::chkModifyAmbientColor);
  EditPRJ(s, main);
  EXPECT_TRUE(s.ProcessingError);
  // One message, though the attribute can then not be restored either.
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unexpected error in EditPRJ \n\n 53 - File not found"});
  EXPECT_FALSE(dir.Exists("Dune.prj"));
  EXPECT_FALSE(dir.Exists("Dune_Changes.txt"));
  EXPECT_FALSE(LogSectionOpen(s));
}

}  // namespace
