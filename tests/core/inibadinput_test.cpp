// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and unusual INI files through both engines: every call ends, nothing crashes, and a
// write changes only what it means to change.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "ini/IniAccess.h"
#include "ini/IniSections.h"
#include "ini/IniStore.h"
#include "runtime/Messages.h"
#include "support/TempDir.h"

using namespace vpm;
using namespace std::string_literals;
using vpm::test::TempDir;

namespace {

struct BadFile {
  const char* what;
  std::string bytes;
};

std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

std::string ManySections(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "[S" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
  return s;
}

std::vector<BadFile> BadFiles() {
  return {
      {"NUL bytes", "[S]\r\nk=1\0x\r\n\0\0\0\r\nn\0=2\r\n[T\0]\r\nt=1\r\n"s},
      {"binary garbage", Garbage(70000, 1)},
      {"garbage with brackets", "[" + Garbage(3000, 2) + "]\r\n=" + Garbage(3000, 3)},
      {"one 10 MB line", "[S]\r\nk=" + std::string(10 << 20, 'x') + "\r\n[T]\r\nt=1\r\n"},
      {"10 MB without a line end", std::string(10 << 20, '=')},
      {"CR line ends", "[S]\rk=1\r[T]\rt=1\r"},
      {"LF line ends", "[S]\nk=1\n[T]\nt=1\n"},
      {"no final line end", "[S]\r\nk=1\r\n[T]\r\nt=1"},
      {"byte-order mark", "\xEF\xBB\xBF[S]\r\nk=1\r\n"},
      {"header without ]", "[S\r\nk=1\r\n[T]\r\nt=1\r\n"},
      {"100,000 sections", ManySections(100000)},
      {"empty", ""},
      {"only line ends", "\r\n\r\n\n\r\r"},
      {"bytes above 127", "[\xC4rger]\r\n\xFC=\xE9\x80\x9F\r\n"},
  };
}

class IniBadInput : public ::testing::TestWithParam<IniEngine> {
 protected:
  void SetUp() override {
    FlushIniWrites();
    services->iniEngine = GetParam();
  }
  void TearDown() override { FlushIniWrites(); }
  TempDir dir;
  MessageRecorder rec;
  ScopedMessenger scope{&rec};
  ScopedServices services;
};

TEST_P(IniBadInput, ReadsEndAndWritesKeepTheRest) {
  const bool store = GetParam() == IniEngine::Store;
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.what);
    const auto start = std::chrono::steady_clock::now();
    dir.Write("bad.ini", bad.bytes);
    const std::string f = dir.Win("bad.ini");
    EXPECT_LE(GetINIString("S", "k", f).size(), store ? 255u : 254u);
    GetINIString("T", "t", f);
    GetINIString("", "k", f);
    ReadINISectionLines("S", f);
    ReadINISectionNames(f);
    ReadINISectionLines("", f);

    // A new section is added at the end; every byte before it stays.
    ASSERT_TRUE(WriteINIString("Added", "key", "value", f));
    ASSERT_TRUE(FlushIniWrites());
    const std::string after = dir.Read("bad.ini");
    const bool endsWithLineEnd = store ? (bad.bytes.size() >= 2 && bad.bytes.compare(bad.bytes.size() - 2, 2, "\r\n") == 0)
                                       : (!bad.bytes.empty() && (bad.bytes.back() == '\r' || bad.bytes.back() == '\n'));
    const std::string expected = bad.bytes + (bad.bytes.empty() || endsWithLineEnd ? "" : "\r\n") + "[Added]\r\nkey=value\r\n";
    EXPECT_TRUE(after == expected) << "file changed beyond the new section (" << after.size() << " bytes, expected "
                                   << expected.size() << ")";
    EXPECT_EQ(GetINIString("Added", "key", f), "value");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  }
  EXPECT_TRUE(rec.messages.empty()) << rec.messages.front().text;
}

TEST_P(IniBadInput, ValuesOfDamagedFiles) {
  struct Case {
    std::string bytes, section, key, profile, store;
  } cases[] = {
      {"[S]\r\nk=1\0x\r\nn=2\r\n"s, "S", "n", "2", "2"},
      {"[S]\r\nk=1\0x\r\n"s, "S", "k", "1", "1\0x"s},
      {"[S]\nk=1\n[T]\nt=1\n", "T", "t", "1", ""},  // one line for the IniStore
      {"[S]\r\nk=1\r\n[T]\r\nt=1", "T", "t", "1", "1"},
      {"[S\r\nk=1\r\n[T]\r\nt=1\r\n", "T", "t", "1", "1"},
      {"[S\r\nk=1\r\n", "", "k", "1", "S\0"s},  // section "": the IniStore lists the names
      {"[S]\r\nk=" + std::string(10 << 20, 'x') + "\r\n[T]\r\nt=1\r\n", "T", "t", "1", "1"},
      {ManySections(100000), "S99999", "k", "99999", "99999"},
  };
  for (const auto& c : cases) {
    dir.Write("bad.ini", c.bytes);
    EXPECT_EQ(GetINIString(c.section, c.key, dir.Win("bad.ini")), GetParam() == IniEngine::Store ? c.store : c.profile)
        << c.bytes.substr(0, 40);
  }
}

TEST_P(IniBadInput, ChangingAKeyOfAFileWithNulBytesKeepsTheOtherBytes) {
  dir.Write("bad.ini", "[S]\r\nbin=\0\x01\xFF\r\nk=1\r\n\0\0\r\n"s);
  ASSERT_TRUE(WriteINIString("S", "k", "2", dir.Win("bad.ini")));
  ASSERT_TRUE(FlushIniWrites());
  EXPECT_EQ(dir.Read("bad.ini"), "[S]\r\nbin=\0\x01\xFF\r\nk=2\r\n\0\0\r\n"s);
}

TEST_P(IniBadInput, ManySectionsWrittenInOneRun) {
  dir.Write("many.ini", ManySections(100000));
  const std::string f = dir.Win("many.ini");
  for (int i = 0; i < 100000; i += 997) ASSERT_TRUE(WriteINIString("S" + std::to_string(i), "k", "x", f));
  ASSERT_TRUE(FlushIniWrites());
  EXPECT_EQ(GetINIString("S997", "k", f), "x");
  EXPECT_EQ(GetINIString("S998", "k", f), "998");
  EXPECT_EQ(ReadINISectionNames(f).size(), 100000u);
}

INSTANTIATE_TEST_SUITE_P(Engines, IniBadInput, ::testing::Values(IniEngine::Profile, IniEngine::Store),
                         [](const auto& info) { return info.param == IniEngine::Store ? "Store" : "Profile"; });

}  // namespace
