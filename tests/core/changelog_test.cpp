// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/ChangeLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/Credits.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "runtime/Messages.h"
#include "runtime/RuntimeError.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::TempDir;

namespace {

const std::string kEq(70, '=');
const std::string kDash(70, '-');

std::string Header(const std::string& fileName) {
  return kEq + "\r\nVelloran Project Manager\r\n" + kDash + "\r\nSoftware Version:      Version 1.1\r\n" +
         "Created by:            " + kCreditLine + "\r\nProject Log File:      " + fileName + "\r\n" + kEq + "\r\n";
}

class ChangeLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.GenerateLogFile = true;
    log = dir.Win("Test_Changes.txt");
  }
  void TearDown() override { platform::SetFaultHook({}); }
  int ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0;
  }

  TempDir dir;
  AppState s;
  std::string log;
  MessageRecorder messages;
  ScopedMessenger scoped{&messages};
};

TEST_F(ChangeLogTest, HeaderNamesOnlyTheLogFile) {
  CreateLogFile(s, log);
  EXPECT_EQ(dir.Read("Test_Changes.txt"), Header("Test_Changes.txt"));
  EXPECT_TRUE(messages.messages.empty());
  // The labels are 23 characters wide: every value starts in column 24.
  for (const char* label : {"Software Version:      ", "Created by:            ", "Project Log File:      "})
    EXPECT_EQ(std::string(label).size(), 23u) << label;
}

TEST_F(ChangeLogTest, RecreatingReplacesAReadOnlyLogOfAnEarlierRunSilently) {
  dir.Write("Test_Changes.txt", "old run\r\nlots of lines\r\n");
  platform::SetAttr(log, 33);
  CreateLogFile(s, log);
  EXPECT_EQ(dir.Read("Test_Changes.txt"), Header("Test_Changes.txt"));
  EXPECT_TRUE(messages.messages.empty()) << ::testing::PrintToString(messages.Texts());
}

TEST_F(ChangeLogTest, SectionsFollowTheHeaderInTheOrderTheStepsRun) {
  CreateLogFile(s, log);
  AppendLogFile(s, log, "Searching for SLT files...");
  EXPECT_TRUE(LogSectionOpen(s));
  WriteLogLine(s, "New SLT name --------> SLTFiles\\Rock_TD_001.slt");
  WriteLogLine(s, "");
  s.StatusMessage = "Complete.";
  CloseLogFile(s);
  EXPECT_FALSE(LogSectionOpen(s));
  AppendLogFile(s, log, "");
  s.StatusMessage = "Error in X.  broken";
  CloseLogFile(s);
  EXPECT_EQ(dir.Read("Test_Changes.txt"),
            Header("Test_Changes.txt") + "Searching for SLT files...\r\n\r\n" +
                "New SLT name --------> SLTFiles\\Rock_TD_001.slt\r\n\r\n\r\nComplete.\r\n" + kEq + "\r\n" +
                // A section with an empty title begins with two empty lines.
                "\r\n\r\n\r\nError in X.  broken\r\n" + kEq + "\r\n");
}

TEST_F(ChangeLogTest, ASectionCreatesAMissingLog) {
  AppendLogFile(s, log, "Processing PRJ file updates...");
  s.StatusMessage = "Complete.";
  CloseLogFile(s);
  EXPECT_EQ(dir.Read("Test_Changes.txt"), "Processing PRJ file updates...\r\n\r\n\r\nComplete.\r\n" + kEq + "\r\n");
}

TEST_F(ChangeLogTest, ALongSectionKeepsEveryLineInOrder) {
  CreateLogFile(s, log);
  AppendLogFile(s, log, "T");
  std::string expected = Header("Test_Changes.txt") + "T\r\n\r\n";
  for (int i = 0; i < 5000; ++i) {
    std::string line = "OK ------------------> file" + std::to_string(i) + ".slt";
    WriteLogLine(s, line);
    expected += line + "\r\n";
  }
  s.StatusMessage = "Success!!  No errors found.";
  CloseLogFile(s);
  expected += "\r\nSuccess!!  No errors found.\r\n" + kEq + "\r\n";
  EXPECT_EQ(dir.Read("Test_Changes.txt"), expected);
}

TEST_F(ChangeLogTest, FileNumbersAreTakenAfreshForEachSection) {
  AppendLogFile(s, log, "a");
  int first = s.LogFileNum;
  EXPECT_GE(first, 1);
  CloseLogFile(s);
  AppendLogFile(s, log, "b");
  EXPECT_EQ(s.LogFileNum, first);  // the number is free again once its section is closed
  CloseLogFile(s);
}

TEST_F(ChangeLogTest, NothingIsCreatedOrWrittenWhileTheLogIsOff) {
  dir.Write("Test_Changes.txt", "earlier run\r\n");
  s.GenerateLogFile = false;
  CreateLogFile(s, log);
  AppendLogFile(s, log, "Looking for SCN file updates...");
  WriteLogLine(s, "Cube File Update ----> Terra01.cub");
  CloseLogFile(s);
  EXPECT_EQ(dir.Read("Test_Changes.txt"), "earlier run\r\n");
  const std::string other = dir.Win("Other_Changes.txt");
  CreateLogFile(s, other);
  AppendLogFile(s, other, "x");
  EXPECT_FALSE(dir.Exists("Other_Changes.txt"));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ChangeLogTest, CreateFailureIsReportedAndTheRunGoesOn) {
  const std::string bad = dir.Win("missing\\Test_Changes.txt");
  s.ProcessingError = false;
  CreateLogFile(s, bad);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error creating " + bad + " Path not found ( 76)");
  EXPECT_EQ(messages.messages[0].buttons, MsgButtons::OK);
  EXPECT_EQ(messages.messages[0].icon, MsgIcon::None);
  EXPECT_FALSE(messages.messages[0].title.has_value());
  EXPECT_FALSE(s.ProcessingError);
}

TEST_F(ChangeLogTest, CreateFailureOnWritingKeepsTheRunGoing) {
  platform::SetFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::Write ? 61 : 0; });
  CreateLogFile(s, log);
  ASSERT_EQ(messages.Texts(), std::vector<std::string>{"Error creating " + log + " Disk full ( 61)"});
  EXPECT_FALSE(s.ProcessingError);
}

TEST_F(ChangeLogTest, OpenFailureIsReportedAndLaterWritesFailInTheStep) {
  platform::SetFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::Write ? 70 : 0; });
  AppendLogFile(s, log, "Processing INI file updates...");
  platform::SetFaultHook({});
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Error opening " + log + " in AppendLogFile Permission denied ( 70)");
  EXPECT_FALSE(messages.messages[0].title.has_value());
  EXPECT_FALSE(LogSectionOpen(s));
  EXPECT_EQ(ErrorOf([&] { WriteLogLine(s, "x"); }), 52);
  EXPECT_EQ(ErrorOf([&] { CloseLogFile(s); }), 52);
  EXPECT_FALSE(dir.Exists("Test_Changes.txt"));
}

TEST_F(ChangeLogTest, WritingWithoutAnOpenSectionIsABadFileNumber) {
  EXPECT_EQ(ErrorOf([&] { WriteLogLine(s, "x"); }), kErrBadFileNameOrNumber);
  EXPECT_EQ(ErrorOf([&] { CloseLogFile(s); }), kErrBadFileNameOrNumber);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ChangeLogTest, AFailingCloseClosesTheSectionAndPassesTheErrorOn) {
  AppendLogFile(s, log, "T");
  WriteLogLine(s, "line");
  platform::SetFaultHook(
      [](platform::FileOp op, const std::string&) { return op == platform::FileOp::Write ? 61 : 0; });
  EXPECT_EQ(ErrorOf([&] { CloseLogFile(s); }), 61);
  platform::SetFaultHook({});
  EXPECT_FALSE(LogSectionOpen(s));
  EXPECT_TRUE(messages.messages.empty());
}

// The descriptors of this process open on a file.
std::vector<int> DescriptorsOn(const std::string& native) {
  std::vector<int> fds;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(entry.path(), ec);
    if (!ec && target == native) fds.push_back(std::stoi(entry.path().filename().string()));
  }
  return fds;
}

void Section(AppState& s, const std::string& log, const std::string& title, const std::string& line) {
  AppendLogFile(s, log, title);
  WriteLogLine(s, line);
  s.StatusMessage = "Complete.";
  CloseLogFile(s);
}

std::string SectionText(const std::string& title, const std::string& line) {
  return title + "\r\n\r\n" + line + "\r\n\r\nComplete.\r\n" + std::string(70, '=') + "\r\n";
}

TEST_F(ChangeLogTest, TheLogIsOpenedOnceForTheSectionsOfARun) {
  CreateLogFile(s, log);
  Section(s, log, "one", "a");
  const std::vector<int> open = DescriptorsOn(dir.Native("Test_Changes.txt"));
  ASSERT_EQ(open.size(), 1u);
  Section(s, log, "two", "b");
  EXPECT_EQ(DescriptorsOn(dir.Native("Test_Changes.txt")), open);
  EXPECT_EQ(dir.Read("Test_Changes.txt"),
            Header("Test_Changes.txt") + SectionText("one", "a") + SectionText("two", "b"));
  // The next run's log is made anew: the descriptor of the last one is let go first.
  CreateLogFile(s, log);
  EXPECT_TRUE(DescriptorsOn(dir.Native("Test_Changes.txt")).empty());
}

// What the user (or another program) does to the log between two sections decides where the
// second one goes, as when the log was opened for each: never into a file no one can see.
TEST_F(ChangeLogTest, ALogDeletedReplacedOrMadeReadOnlyBetweenSectionsIsOpenedAnew) {
  struct Case {
    const char* name;
    std::function<void(TempDir&, const std::string&)> meanwhile;
    std::string expected;  // after the header's run and the second section
    size_t messages;
  };
  const std::vector<Case> cases = {
      {"deleted", [](TempDir&, const std::string& log) { platform::DeleteFile(log); }, SectionText("two", "b"), 0},
      {"replaced",
       [](TempDir& dir, const std::string&) {
         dir.Write("other.txt", "other\r\n");
         std::filesystem::rename(dir.Native("other.txt"), dir.Native("Test_Changes.txt"));
       },
       "other\r\n" + SectionText("two", "b"), 0},
      {"read-only", [](TempDir&, const std::string& log) { platform::SetAttr(log, platform::kAttrReadOnly); },
       Header("Test_Changes.txt") + SectionText("one", "a"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.messages.clear();
    CreateLogFile(s, log);
    Section(s, log, "one", "a");
    c.meanwhile(dir, log);
    AppendLogFile(s, log, "two");
    if (c.messages == 0) {
      WriteLogLine(s, "b");
      s.StatusMessage = "Complete.";
      CloseLogFile(s);
    }
    EXPECT_EQ(dir.Read("Test_Changes.txt"), c.expected);
    EXPECT_EQ(messages.messages.size(), c.messages);
  }
}

}  // namespace
