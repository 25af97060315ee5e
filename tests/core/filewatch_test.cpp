// SPDX-License-Identifier: GPL-3.0-or-later
// Cached reads that look nothing up on disk must still see every change another process makes,
// even one that keeps the size, the inode and the nanosecond modification time.
#include "platform/FileWatch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/Profile.h"
#include "support/OtherProcess.h"
#include "support/TempDir.h"

using namespace vpm;
using namespace vpm::platform;
using vpm::test::InChild;
using vpm::test::ReplaceByRenameKeepingTimes;
using vpm::test::RewriteInPlaceKeepingTimes;
using vpm::test::TempDir;

namespace {

class FileWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProfileCache();
    ClearSectionsCache();
  }

  std::string ProfileValue(const std::string& file, const char* key = "k") {
    char buf[64];
    const uint32_t n = GetPrivateProfileStringA("S", key, "none", buf, sizeof buf, file.c_str());
    return std::string(buf, n);
  }

  TempDir dir;
  ScopedServices services;
};

struct Change {
  const char* name;
  std::function<bool(const std::string& native, const std::string& win)> apply;
};

const Change kChanges[] = {
    {"in place, same size and times",
     [](const std::string& native, const std::string&) {
       return RewriteInPlaceKeepingTimes(native, "[S]\r\nk=2\r\n");
     }},
    {"replaced by rename, same size and times",
     [](const std::string& native, const std::string&) {
       return ReplaceByRenameKeepingTimes(native, "[S]\r\nk=2\r\n");
     }},
    {"written through the profile functions of the child",
     [](const std::string&, const std::string& win) {
       return WritePrivateProfileStringA("S", "k", "2", win.c_str()) == 1;
     }},
};

TEST_F(FileWatchTest, ProfileReadsSeeEveryChangeMadeByAnotherProcess) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    dir.Write("t.ini", "[S]\r\nk=1\r\n");
    const std::string f = dir.Win("t.ini");
    EXPECT_EQ(ProfileValue(f), "1");
    EXPECT_TRUE(IsWatched(f));
    const uint64_t lookUps = FileLookUps();
    EXPECT_EQ(ProfileValue(f), "1");
    EXPECT_EQ(FileLookUps(), lookUps) << "a cached read looked the file up";
    ASSERT_TRUE(InChild([&] { return change.apply(dir.Native("t.ini"), f); }));
    EXPECT_EQ(ProfileValue(f), "2");
    EXPECT_EQ(dir.Read("t.ini"), "[S]\r\nk=2\r\n");
  }
}

TEST_F(FileWatchTest, IniStoreReadsSeeEveryChangeMadeByAnotherProcess) {
  services->iniEngine = IniEngine::Store;
  for (const Change& change : kChanges) {
    if (std::string(change.name).find("profile") != std::string::npos) continue;
    SCOPED_TRACE(change.name);
    dir.Write("t.ini", "[S]\r\nk=1\r\n");
    const std::string f = dir.Win("t.ini");
    EXPECT_EQ(GetINIString("S", "k", f), "1");
    const uint64_t lookUps = FileLookUps();
    EXPECT_EQ(GetINIString("S", "k", f), "1");
    EXPECT_EQ(FileLookUps(), lookUps) << "a cached read looked the file up";
    ASSERT_TRUE(InChild([&] { return change.apply(dir.Native("t.ini"), f); }));
    EXPECT_EQ(GetINIString("S", "k", f), "2");
  }
}

// GetINIString checks the file once per read, whichever engine reads it, and still sees a change
// another process made between two reads.
TEST_F(FileWatchTest, GetINIStringChecksTheFileOncePerRead) {
  for (const IniEngine engine : {IniEngine::Profile, IniEngine::Store}) {
    SCOPED_TRACE(engine == IniEngine::Profile ? "profile functions" : "IniStore");
    services->iniEngine = engine;
    dir.Write("t.ini", "[S]\r\nk=1\r\n");
    const std::string f = dir.Win("t.ini");
    EXPECT_EQ(GetINIString("S", "k", f), "1");
    ASSERT_TRUE(IsWatched(f));
    const uint64_t looks = EventQueueLooks(), lookUps = FileLookUps();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GetINIString("S", "k", f), "1");
    EXPECT_EQ(EventQueueLooks() - looks, 10u) << "looks at the event queue for 10 cached reads";
    EXPECT_EQ(FileLookUps(), lookUps) << "a cached read looked the file up";
    ASSERT_TRUE(InChild([&] { return RewriteInPlaceKeepingTimes(dir.Native("t.ini"), "[S]\r\nk=2\r\n"); }));
    EXPECT_EQ(GetINIString("S", "k", f), "2");
  }
}

TEST_F(FileWatchTest, OwnWritesKeepTheCacheAndTheFileWatched) {
  const std::string f = dir.Win("t.ini");
  dir.Write("t.ini", "[S]\r\nk=1\r\n");
  EXPECT_EQ(ProfileValue(f), "1");
  const size_t parses = ProfileParseCount();
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(WritePrivateProfileStringA("S", "k", std::to_string(i).c_str(), f.c_str()), 1);
    EXPECT_EQ(ProfileValue(f), std::to_string(i));
  }
  EXPECT_EQ(ProfileParseCount(), parses) << "a read after our own write read the file again";
  EXPECT_TRUE(IsWatched(f));
  const uint64_t lookUps = FileLookUps();
  EXPECT_EQ(ProfileValue(f), "19");
  EXPECT_EQ(FileLookUps(), lookUps);
}

TEST_F(FileWatchTest, PathChangesAreSeen) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::string value;  // after the change
  } cases[] = {
      {"file deleted", [&] { ::unlink(dir.Native("a/b/t.ini").c_str()); }, "none"},
      {"folder renamed", [&] { std::rename(dir.Native("a/b").c_str(), dir.Native("a/c").c_str()); }, "none"},
      {"grandparent renamed", [&] { std::rename(dir.Native("a").c_str(), dir.Native("x").c_str()); }, "none"},
      {"other folder renamed into its place",
       [&] {
         dir.Write("o/t.ini", "[S]\r\nk=9\r\n");
         std::rename(dir.Native("a/b").c_str(), dir.Native("a/old").c_str());
         std::rename(dir.Native("o").c_str(), dir.Native("a/b").c_str());
       },
       "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.Native());
    dir.Write("a/b/t.ini", "[S]\r\nk=1\r\n");
    const std::string f = dir.Win("a\\b\\t.ini");
    EXPECT_EQ(ProfileValue(f), "1");
    EXPECT_EQ(ProfileValue(f), "1");
    c.change();
    EXPECT_EQ(ProfileValue(f), c.value);
  }
}

TEST_F(FileWatchTest, ChangesThatKeepTheFileLeaveItsVersion) {
  dir.Write("t.ini", "[S]\r\nk=1\r\n");
  dir.Write("other.ini", "x");
  const std::string f = dir.Win("t.ini");
  const WatchedFile first = CheckFile(f);
  ASSERT_TRUE(first.exists);
  dir.Write("other.ini", "changed");  // another file of the folder
  EXPECT_EQ(CheckFile(f).version, first.version);
  EXPECT_EQ(CheckFile(dir.Win("missing.ini")).version, 0u);
  EXPECT_FALSE(CheckFile(dir.Win("missing.ini")).exists);
}

}  // namespace
