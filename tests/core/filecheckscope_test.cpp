// SPDX-License-Identifier: GPL-3.0-or-later
// Inside an operation scope a file is checked once: later reads answer from memory without any
// system call. The memory must never hide a change: this process's own writes, and a change made
// by another process while the program waited (a message, a pause, a modal window), are seen at
// the next read, and every change is seen once the scope has ended.
#include "platform/FileCheckScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/Pause.h"
#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "platform/FileWatch.h"
#include "platform/Profile.h"
#include "runtime/Messages.h"
#include "runtime/OutsideWaits.h"
#include "support/OtherProcess.h"
#include "support/ProjectFixture.h"
#include "support/ProjectSession.h"
#include "support/TempDir.h"

using namespace vpm;
using namespace vpm::platform;
using vpm::test::InChild;
using vpm::test::RewriteInPlaceKeepingTimes;
using vpm::test::TempDir;

namespace {

// The file's text before and after a change; both have the same length.
constexpr const char* kOne = "[S]\r\nk=1\r\n";
constexpr const char* kTwo = "[S]\r\nk=2\r\n";

// Runs a callback in place of a message box or a pause.
class CallingMessenger : public Messenger {
 public:
  explicit CallingMessenger(std::function<void()> fn) : fn_(std::move(fn)) {}
  MsgAnswer Show(const Message& m) override {
    fn_();
    return FirstButton(m.buttons);
  }

 private:
  std::function<void()> fn_;
};

class FileCheckScopeTest : public ::testing::Test {
 public:  // the tables' changes work on the fixture
  void SetUp() override { Fresh(IniEngine::Auto); }
  // Each case starts from nothing cached and the file's first text, read through `engine`.
  void Fresh(IniEngine engine) {
    ClearProfileCache();
    ClearSectionsCache();
    dir.Write("t.ini", kOne);
    services->iniEngine = engine;
  }

  std::string Value() { return GetINIString("S", "k", file); }
  // A rewrite by another process that keeps size, inode and times.
  bool OtherProcessWritesTwo() {
    return InChild([&] { return RewriteInPlaceKeepingTimes(dir.Native("t.ini"), kTwo); });
  }

  TempDir dir;
  ScopedServices services;
  const std::string file = dir.Win("t.ini");
};

struct Engine {
  const char* name;
  IniEngine engine;
};
const Engine kEngines[] = {{"profile functions", IniEngine::Profile}, {"IniStore", IniEngine::Store}};

TEST_F(FileCheckScopeTest, ReadsInAScopeCheckEachFileOnce) {
  dir.Write("u.ini", "[S]\r\nk=u\r\n");
  const std::string other = dir.Win("u.ini");
  for (const Engine& e : kEngines) {
    SCOPED_TRACE(e.name);
    services->iniEngine = e.engine;
    EXPECT_EQ(Value(), "1");  // cached and watched before the scope
    {
      const FileCheckScope scope;
      EXPECT_EQ(Value(), "1");
      EXPECT_EQ(GetINIString("S", "k", other), "u");
      const uint64_t looks = EventQueueLooks(), lookUps = FileLookUps();
      for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Value(), "1");
        EXPECT_EQ(GetINIString("S", "k", other), "u");
      }
      EXPECT_EQ(EventQueueLooks(), looks) << "a read in the scope looked at the event queue";
      EXPECT_EQ(FileLookUps(), lookUps) << "a read in the scope looked the file up";
    }
    // Outside the scope every read looks at the queue again (the IniStore's switch back to the
    // file takes one more).
    const uint64_t looks = EventQueueLooks();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Value(), "1");
    EXPECT_GE(EventQueueLooks() - looks, 3u);
  }
}

TEST_F(FileCheckScopeTest, AnInnerScopeEndingKeepsWhatTheOuterOneRemembers) {
  EXPECT_EQ(Value(), "1");
  const FileCheckScope outer;
  {
    const FileCheckScope inner;
    EXPECT_EQ(Value(), "1");
  }
  const uint64_t looks = EventQueueLooks();
  EXPECT_EQ(Value(), "1");
  EXPECT_EQ(EventQueueLooks(), looks) << "the inner scope's end forgot what the outer one remembers";
}

// Changes this process makes inside a scope; each leaves the file with kTwo (or without it).
struct OwnChange {
  const char* name;
  IniEngine engine;
  std::function<void(FileCheckScopeTest&)> apply;
  const char* after;  // the value read after the change
};

TEST_F(FileCheckScopeTest, OwnChangesInAScopeAreSeen) {
  const OwnChange changes[] = {
      {"profile write", IniEngine::Profile,
       [](FileCheckScopeTest& t) { EXPECT_EQ(WritePrivateProfileStringA("S", "k", "2", t.file.c_str()), 1); }, "2"},
      {"IniStore write and flush", IniEngine::Store,
       [](FileCheckScopeTest& t) {
         EXPECT_TRUE(WriteINIString("S", "k", "2", t.file));
         EXPECT_TRUE(FlushIniWrites());
       },
       "2"},
      {"plain write, same size", IniEngine::Profile, [](FileCheckScopeTest& t) { WriteFileAtomic(t.file, kTwo); }, "2"},
      {"plain write read by the IniStore", IniEngine::Store,
       [](FileCheckScopeTest& t) { WriteFileAtomic(t.file, kTwo); }, "2"},
      {"replaced by a temporary file", IniEngine::Profile,
       [](FileCheckScopeTest& t) {
         t.dir.Write("t.tmp", kTwo);
         ReplaceFile(t.dir.Win("t.tmp"), t.file);
       },
       "2"},
      {"copied over", IniEngine::Store,
       [](FileCheckScopeTest& t) {
         t.dir.Write("c.ini", kTwo);
         CopyFile(t.dir.Win("c.ini"), t.file);
       },
       "2"},
      {"renamed over", IniEngine::Profile,
       [](FileCheckScopeTest& t) {
         t.dir.Write("r.ini", kTwo);
         DeleteFile(t.file);
         RenameFile(t.dir.Win("r.ini"), t.file);
       },
       "2"},
      {"deleted", IniEngine::Profile, [](FileCheckScopeTest& t) { DeleteFile(t.file); }, "none"},
  };
  for (const OwnChange& c : changes) {
    SCOPED_TRACE(c.name);
    Fresh(c.engine);
    const FileCheckScope scope;
    EXPECT_EQ(Value(), "1");
    EXPECT_EQ(Value(), "1");
    c.apply(*this);
    if (std::string(c.after) == "none") {
      char buf[16];
      EXPECT_EQ(std::string(buf, GetPrivateProfileStringA("S", "k", "none", buf, sizeof buf, file.c_str())), "none");
      EXPECT_FALSE(CheckFile(file).exists);
    } else {
      EXPECT_EQ(Value(), c.after);
    }
  }
}

// The ways the program waits on someone else inside an operation.
struct Wait {
  const char* name;
  std::function<void(ScopedServices&, const std::function<void()>& meanwhile)> run;
};

const Wait kWaits[] = {
    {"message box",
     [](ScopedServices& s, const std::function<void()>& meanwhile) {
       CallingMessenger messenger(meanwhile);
       s->messenger = &messenger;
       MsgBox("Please wait");
       s->messenger = nullptr;
     }},
    {"question",
     [](ScopedServices& s, const std::function<void()>& meanwhile) {
       CallingMessenger messenger(meanwhile);
       s->messenger = &messenger;
       EXPECT_EQ(MsgBox("Go on?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::Yes);
       s->messenger = nullptr;
     }},
    {"pause",
     [](ScopedServices& s, const std::function<void()>& meanwhile) {
       s->pause = [&](int) { meanwhile(); };
       Pause(10);
       s->pause = nullptr;
     }},
};

TEST_F(FileCheckScopeTest, AChangeByAnotherProcessDuringAWaitIsSeenAfterIt) {
  for (const Engine& e : kEngines) {
    for (const Wait& w : kWaits) {
      SCOPED_TRACE(std::string(e.name) + ", " + w.name);
      Fresh(e.engine);
      const FileCheckScope scope;
      EXPECT_EQ(Value(), "1");
      EXPECT_EQ(Value(), "1");
      w.run(services, [&] { ASSERT_TRUE(OtherProcessWritesTwo()); });
      EXPECT_EQ(Value(), "2");
    }
  }
}

// A read made while the program waits (a window's event loop runs during a message) is not
// remembered: a change made later in the same wait is seen.
TEST_F(FileCheckScopeTest, ReadsDuringAWaitAreNotRemembered) {
  for (const Engine& e : kEngines) {
    SCOPED_TRACE(e.name);
    Fresh(e.engine);
    const FileCheckScope scope;
    EXPECT_EQ(Value(), "1");
    std::string during;
    CallingMessenger messenger([&] {
      EXPECT_EQ(Value(), "1");
      ASSERT_TRUE(OtherProcessWritesTwo());
      during = Value();
    });
    services->messenger = &messenger;
    MsgBox("Please wait");
    services->messenger = nullptr;
    EXPECT_EQ(during, "2");
  }
}

// Whether the change by another process happened while the scope was open or after it ended,
// the first read after its end sees it.
TEST_F(FileCheckScopeTest, AfterTheScopeEndsEveryChangeIsSeen) {
  for (const Engine& e : kEngines) {
    for (const bool changeInside : {true, false}) {
      SCOPED_TRACE(std::string(e.name) + (changeInside ? ", changed inside the scope" : ", changed after it"));
      Fresh(e.engine);
      {
        const FileCheckScope scope;
        EXPECT_EQ(Value(), "1");
        EXPECT_EQ(Value(), "1");
        if (changeInside) {
          ASSERT_TRUE(OtherProcessWritesTwo());
        }
      }
      if (!changeInside) {
        ASSERT_TRUE(OtherProcessWritesTwo());
      }
      EXPECT_EQ(Value(), "2");
    }
  }
}

// Opening a project reads thousands of values of its SCN file: with the scope the files are
// checked a few times, not once per value.
TEST(FileCheckScopeOpening, OpeningChecksEachFileAFewTimesNotOncePerValue) {
  TempDir dir;
  test::ProjectFixture p(dir, "Scoped");
  p.Models(300, "Rock.slt,Tree.slt,Hay.x");
  const std::string prj = p.Write();
  test::ProjectSession s;
  const uint64_t looks = EventQueueLooks();
  ASSERT_TRUE(s.Open(prj));
  EXPECT_LT(EventQueueLooks() - looks, 100u) << "an opening of 300 models looked at the event queue per value";
}

// Opening answers the release check's scene-name line and the NUL check from the text the INI
// engines hold, and brings the Sound INI file into line from one reading of it.
TEST(FileCheckScopeOpening, OpeningReadsEachProjectFileOnce) {
  // 20 models: an SCN file the profile functions read; 300: one the IniStore reads.
  for (const int models : {20, 300}) {
    SCOPED_TRACE(std::to_string(models) + " models");
    TempDir dir;
    test::ProjectFixture p(dir, "Once");
    p.Models(models, "Rock.slt,Tree.slt,Hay.x");
    for (int i = 1; i <= 5; ++i) p.StaticSound(i);
    p.Sound("Sounds", "NumStaticSounds", "5");
    const std::string prj = p.Write();
    EXPECT_EQ(ReadsThroughStore(FileLen(p.Win(".scn"))), models == 300);
    test::ProjectSession s;
    std::map<std::string, int> reads;
    const auto previous = SetFaultHook([&](FileOp op, const std::string& path) {
      if (op == FileOp::Read) ++reads[path];
      return 0;
    });
    const bool opened = s.Open(prj);
    SetFaultHook(previous);
    ASSERT_TRUE(opened) << ::testing::PrintToString(s.Texts());
    for (const char* suffix : {".scn", ".ini", "_Sound.ini"}) {
      SCOPED_TRACE(suffix);
      EXPECT_EQ(reads[p.Win(suffix)], 1);
    }
  }
}

}  // namespace
