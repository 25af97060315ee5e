// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/WindowsFolder.h"
#include "platform/WinPath.h"
#include "support/TempDir.h"

using namespace vpm::platform;
using namespace std::string_literals;
using vpm::test::TempDir;

namespace {

constexpr char kSentinel = '#';

class Profile : public ::testing::Test {
 protected:
  void SetUp() override { ClearProfileCache(); }

  // Writes the file and returns its Windows path.
  std::string File(const std::string& bytes, const std::string& name = "t.ini") {
    dir.Write(name, bytes);
    return dir.Win(name);
  }

  // A buffer of `capacity` sentinels; the call may only write its first `size` characters.
  struct Result {
    uint32_t ret;
    std::string buffer;  // the whole capacity
  };
  static Result Get(const char* section, const char* key, const char* def, uint32_t size, const std::string& file,
                    uint32_t capacity = 64) {
    std::string buf(capacity, kSentinel);
    uint32_t ret = GetPrivateProfileStringA(section, key, def, buf.data(), size, file.c_str());
    return {ret, buf};
  }
  static std::string Value(const Result& r) { return r.buffer.substr(0, r.buffer.find('\0')); }

  TempDir dir;
};

TEST_F(Profile, ValuesAndDefaultsAreCutToSizeLessOne) {
  const std::string f = File("[S]\r\nk=abcdefghij\r\nq=\"abcdef\"\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    uint32_t size;
    std::string value;
    uint32_t ret;
  } cases[] = {
      {"S", "k", "d", 64, "abcdefghij", 10},
      {"S", "k", "d", 5, "abcd", 4},
      {"S", "k", "d", 11, "abcdefghij", 10},
      {"S", "k", "d", 1, "", 0},
      {"S", "q", "d", 4, "abc", 3},           // unquoted first, then cut
      {"S", "missing", "defaultvalue", 4, "def", 3},
      {"S", "missing", "def  ", 64, "def", 3},  // trailing blanks of the default go
      {"S", "missing", "  def", 64, "  def", 5},
      {"S", "missing", nullptr, 64, "", 0},
      {"missing", "k", "d", 64, "d", 1},
      {"S", "", "d", 64, "d", 1},
  };
  for (const auto& c : cases) {
    Result r = Get(c.section, c.key, c.def, c.size, f);
    EXPECT_EQ(r.ret, c.ret) << c.key << " size " << c.size;
    EXPECT_EQ(Value(r), c.value) << c.key << " size " << c.size;
    EXPECT_EQ(r.buffer.find_first_not_of(kSentinel, c.size), std::string::npos) << "wrote past size " << c.size;
  }
  Result none = Get("S", "k", "d", 0, f);
  EXPECT_EQ(none.ret, 0u);
  EXPECT_EQ(none.buffer, std::string(64, kSentinel));
}

TEST_F(Profile, MissingFileGivesTheDefault) {
  Result r = Get("S", "k", "fallback", 64, dir.Win("missing.ini"));
  EXPECT_EQ(r.ret, 8u);
  EXPECT_EQ(Value(r), "fallback");
}

TEST_F(Profile, Listings) {
  const std::string f = File("[S]\r\nb=1\r\na=2\r\nc\r\n;x=1\r\n[Empty]\r\n;only=comment\r\n[B]\r\n[ C ]\r\n");
  Result keys = Get("S", nullptr, "d", 64, f);
  EXPECT_EQ(keys.ret, 4u);
  EXPECT_EQ(keys.buffer.substr(0, 5), "b\0a\0\0"s);
  Result noKeys = Get("Empty", nullptr, "dflt", 64, f);
  EXPECT_EQ(noKeys.ret, 4u);
  EXPECT_EQ(Value(noKeys), "dflt");
  Result missingSection = Get("Nope", nullptr, "dflt", 64, f);
  EXPECT_EQ(Value(missingSection), "dflt");

  Result names = Get(nullptr, "anything", "d", 64, f);
  EXPECT_EQ(names.ret, 12u);
  EXPECT_EQ(names.buffer.substr(0, 14), "S\0Empty\0B\0C\0\0#"s);
  std::string buf(64, kSentinel);
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), 64, f.c_str()), 12u);
  EXPECT_EQ(buf.substr(0, 14), "S\0Empty\0B\0C\0\0#"s);

  buf.assign(64, kSentinel);
  EXPECT_EQ(GetPrivateProfileSectionA("S", buf.data(), 64, f.c_str()), 10u);
  EXPECT_EQ(buf.substr(0, 12), "b=1\0a=2\0c\0\0#"s);

  buf.assign(64, kSentinel);
  EXPECT_EQ(GetPrivateProfileSectionA("Empty", buf.data(), 64, f.c_str()), 0u);
  EXPECT_EQ(buf.substr(0, 3), "\0\0#"s);
  buf.assign(64, kSentinel);
  EXPECT_EQ(GetPrivateProfileSectionA("S", buf.data(), 64, dir.Win("missing.ini").c_str()), 0u);
  EXPECT_EQ(buf.substr(0, 3), "\0\0#"s);
  buf.assign(64, kSentinel);
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), 64, dir.Win("missing.ini").c_str()), 0u);
  EXPECT_EQ(buf.substr(0, 2), "\0#"s);
  const std::string empty = File("", "empty.ini");
  buf.assign(64, kSentinel);
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), 64, empty.c_str()), 0u);
  EXPECT_EQ(buf.substr(0, 2), "\0#"s);
}

TEST_F(Profile, ListsThatDoNotFitEndWithTwoNuls) {
  const std::string f = File("[B]\r\n[A]\r\n[C]\r\n[S]\r\nkey=value\r\n");
  // The whole list is "B\0A\0C\0S\0\0": 9 characters, 8 counted.
  struct Case {
    uint32_t size;
    uint32_t ret;
    std::string start;
  } cases[] = {
      {10, 8, "B\0A\0C\0S\0\0#"s},
      {9, 7, "B\0A\0C\0S\0\0"s},  // an exact fit counts as not fitting
      {8, 6, "B\0A\0C\0\0\0"s},
      {5, 3, "B\0A\0\0"s},
      {4, 2, "B\0\0\0"s},
      {3, 1, "B\0\0"s},
      {2, 0, "\0\0"s},
      {1, 0, "\0"s},
      {0, 0, ""},
  };
  for (const auto& c : cases) {
    std::string buf(32, kSentinel);
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), c.size, f.c_str()), c.ret) << "size " << c.size;
    EXPECT_EQ(buf.substr(0, c.size), c.start) << "size " << c.size;
    EXPECT_EQ(buf.find_first_not_of(kSentinel, c.size), std::string::npos) << "wrote past size " << c.size;
    Result viaGet = Get(nullptr, nullptr, "d", c.size, f, 32);
    EXPECT_EQ(viaGet.ret, c.ret) << "size " << c.size;
    EXPECT_EQ(viaGet.buffer.substr(0, c.size), c.start) << "size " << c.size;
  }
  // A line is cut even inside its key.
  std::string buf(32, kSentinel);
  EXPECT_EQ(GetPrivateProfileSectionA("S", buf.data(), 4, f.c_str()), 2u);
  EXPECT_EQ(buf.substr(0, 5), "ke\0\0#"s);
  for (uint32_t size : {0u, 1u, 2u}) {
    buf.assign(32, kSentinel);
    GetPrivateProfileSectionA("S", buf.data(), size, f.c_str());
    EXPECT_EQ(buf.find_first_not_of(kSentinel, size), std::string::npos) << size;
    buf.assign(32, kSentinel);
    GetPrivateProfileStringA("S", nullptr, "d", buf.data(), size, f.c_str());
    EXPECT_EQ(buf.find_first_not_of(kSentinel, size), std::string::npos) << size;
  }
}

TEST_F(Profile, WritesReachTheDiskAndKeepEveryOtherByte) {
  const std::string f = File("; head\r\n[Sect]\r\n  a = 1 \r\nKey=v\n\r\n[T]\r\nx=1");
  EXPECT_EQ(WritePrivateProfileStringA("SECT", "KEY", "w", f.c_str()), 1);
  EXPECT_EQ(dir.Read("t.ini"), "; head\r\n[Sect]\r\n  a = 1 \r\nKey=w\n\r\n[T]\r\nx=1");
  EXPECT_EQ(WritePrivateProfileStringA("T", "y", "2", f.c_str()), 1);
  EXPECT_EQ(dir.Read("t.ini"), "; head\r\n[Sect]\r\n  a = 1 \r\nKey=w\n\r\n[T]\r\nx=1\r\ny=2\r\n");
  EXPECT_EQ(WritePrivateProfileStringA("New", "k", "v", f.c_str()), 1);
  EXPECT_EQ(dir.Read("t.ini"), "; head\r\n[Sect]\r\n  a = 1 \r\nKey=w\n\r\n[T]\r\nx=1\r\ny=2\r\n[New]\r\nk=v\r\n");
  EXPECT_EQ(WritePrivateProfileStringA("Sect", "a", "", f.c_str()), 1);
  Result r = Get("Sect", "a", "d", 64, f);
  EXPECT_EQ(r.ret, 0u);  // found, empty: the default is not used
  EXPECT_EQ(WritePrivateProfileStringA("Sect", "a", nullptr, f.c_str()), 1);
  EXPECT_EQ(Value(Get("Sect", "a", "d", 64, f)), "d");
  EXPECT_EQ(WritePrivateProfileStringA("Sect", nullptr, nullptr, f.c_str()), 1);
  EXPECT_EQ(dir.Read("t.ini"), "; head\r\n[T]\r\nx=1\r\ny=2\r\n[New]\r\nk=v\r\n");
}

TEST_F(Profile, WritesThatChangeNothingLeaveTheFileAlone) {
  const std::string bytes = "[S]\r\nKey = value \r\n";
  const std::string f = File(bytes);
  const std::string before = FileIdentity(f);
  EXPECT_EQ(WritePrivateProfileStringA("s", "key", "value", f.c_str()), 1);
  EXPECT_EQ(WritePrivateProfileStringA("S", "missing", nullptr, f.c_str()), 1);
  EXPECT_EQ(WritePrivateProfileStringA("Missing", nullptr, nullptr, f.c_str()), 1);
  EXPECT_EQ(dir.Read("t.ini"), bytes);
  EXPECT_EQ(FileIdentity(f), before);

  EXPECT_EQ(WritePrivateProfileStringA("S", "k", nullptr, dir.Win("none.ini").c_str()), 1);
  EXPECT_EQ(WritePrivateProfileStringA("S", nullptr, nullptr, dir.Win("none.ini").c_str()), 1);
  EXPECT_FALSE(dir.Exists("none.ini"));
}

TEST_F(Profile, NewFilesAndRefusedWrites) {
  EXPECT_EQ(WritePrivateProfileStringA("S", "k", "v", dir.Win("new.ini").c_str()), 1);
  EXPECT_EQ(dir.Read("new.ini"), "[S]\r\nk=v\r\n");
  EXPECT_EQ(WritePrivateProfileStringA("S", "k", "v", dir.Win("no\\such\\folder.ini").c_str()), 0);
  EXPECT_FALSE(dir.Exists("no"));

  const std::string bytes = "[S]\r\nk=1\r\n";
  const std::string f = File(bytes);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } refused[] = {
      {"S", "k", "two\r\nlines"}, {"S", "k", "a\nb"}, {"S", "k\r", "v"}, {"S\n", "k", "v"}, {nullptr, "k", "v"},
      {nullptr, "k", nullptr},    {"S", "", "v"},     {"S", "  ", "v"},  {"S", "a=b", "v"}, {"S", "[X]", "v"},
      {nullptr, nullptr, nullptr},
  };
  for (const auto& c : refused)
    EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, f.c_str()), 0)
        << (c.section ? c.section : "NULL") << "/" << (c.key ? c.key : "NULL");
  EXPECT_EQ(dir.Read("t.ini"), bytes);

  std::filesystem::permissions(dir.Native("t.ini"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_EQ(WritePrivateProfileStringA("S", "k", "2", f.c_str()), 0);
  EXPECT_EQ(dir.Read("t.ini"), bytes);
}

TEST_F(Profile, RunsOfReadsParseOnceAndChangesAreSeenAtOnce) {
  const std::string f = File("[S]\r\nk=1\r\n");
  const size_t before = ProfileParseCount();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Value(Get("S", "k", "d", 64, f)), "1");
  EXPECT_EQ(ProfileParseCount() - before, 1u);

  dir.Write("t.ini", "[S]\r\nk=22\r\n");  // another size
  EXPECT_EQ(Value(Get("S", "k", "d", 64, f)), "22");

  // Same size, same inode: only the modification time tells.
  struct stat st {};
  ASSERT_EQ(::stat(dir.Native("t.ini").c_str(), &st), 0);
  dir.Write("t.ini", "[S]\r\nk=33\r\n");
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.Native("t.ini").c_str(), times, 0), 0);
  EXPECT_EQ(Value(Get("S", "k", "d", 64, f)), "33");

  // Our own write is seen by the next read without parsing the file again.
  EXPECT_EQ(WritePrivateProfileStringA("S", "k", "44", f.c_str()), 1);
  const size_t afterWrite = ProfileParseCount();
  EXPECT_EQ(Value(Get("S", "k", "d", 64, f)), "44");
  EXPECT_EQ(ProfileParseCount(), afterWrite);

  // The flush call forgets the file: the next read parses it again.
  EXPECT_EQ(WritePrivateProfileStringA(nullptr, nullptr, nullptr, f.c_str()), 0);
  EXPECT_EQ(Value(Get("S", "k", "d", 64, f)), "44");
  EXPECT_EQ(ProfileParseCount(), afterWrite + 1);

  std::filesystem::remove(dir.Native("t.ini"));
  EXPECT_EQ(Value(Get("S", "k", "gone", 64, f)), "gone");
}

TEST_F(Profile, ANameWithoutAFolderLivesInTheWindowsFolder) {
  const std::string folder = WindowsFolder();
  EXPECT_TRUE(FolderExists(folder)) << folder;
  EXPECT_EQ(ProfilePath("makecmp.ini"), JoinWinPath(folder, "makecmp.ini"));
  EXPECT_EQ(ProfilePath("C:\\x\\makecmp.ini"), "C:\\x\\makecmp.ini");
  ASSERT_EQ(WritePrivateProfileStringA("Files", "Job", "C:\\job.ini", "vpm_profile_test.ini"), 1);
  EXPECT_TRUE(FileExists(JoinWinPath(folder, "vpm_profile_test.ini")));
  EXPECT_EQ(Value(Get("Files", "Job", "d", 64, "vpm_profile_test.ini")), "C:\\job.ini");
  DeleteFile(JoinWinPath(folder, "vpm_profile_test.ini"));
}

TEST_F(Profile, WindowsFolderIsThePrefixsWhenThereIsOne) {
  TempDir prefix;
  std::filesystem::create_directories(prefix.Native("drive_c/windows"));
  const char* old = std::getenv("WINEPREFIX");
  std::string saved = old ? old : "";
  setenv("WINEPREFIX", prefix.Native().c_str(), 1);
  const std::string folder = WindowsFolder();
  if (old) setenv("WINEPREFIX", saved.c_str(), 1);
  else unsetenv("WINEPREFIX");
  EXPECT_EQ(ToNative(folder), prefix.Native("drive_c/windows"));
}

}  // namespace
