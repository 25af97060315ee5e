// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini/IniWriteScope.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "platform/FolderBatch.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "runtime/Messages.h"
#include "support/TaskTitle.h"
#include "support/TempDir.h"

using namespace vpm;

namespace {

// One step of a run of INI calls, and what the caller sees of it.
struct Step {
  enum Kind { Set, DeleteKey, DeleteSection, Read, Length, Copy, Text, ProfileRead } kind;
  std::string section, key, value;
};

Step SetKey(std::string section, std::string key, std::string value) {
  return {Step::Set, std::move(section), std::move(key), std::move(value)};
}
Step Look(Step::Kind kind, std::string section = "", std::string key = "") {
  return {kind, std::move(section), std::move(key), ""};
}

// `count` keys of `width` value characters in section, numbered from `from`.
std::vector<Step> Keys(const std::string& section, int count, size_t width, int from = 1) {
  std::vector<Step> steps;
  for (int i = from; i < from + count; ++i)
    steps.push_back(SetKey(section, "Key" + std::to_string(i), std::string(width, static_cast<char>('a' + i % 26))));
  return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A file of at least `length` bytes in sections [Fill1].. of 40-byte lines, exactly `length`
// long (the last line is cut to fit).
std::string Filler(size_t length) {
  std::string text;
  for (int s = 1; text.size() < length; ++s) {
    text += "[Fill" + std::to_string(s) + "]\r\n";
    for (int k = 1; k <= 20 && text.size() < length; ++k)
      text += "Line" + std::to_string(k) + "=" + std::string(30, 'x') + "\r\n";
  }
  text.resize(length - 2);
  return text + "\r\n";
}

struct Outcome {
  std::vector<std::string> seen;  // what every step returned
  std::string bytes;              // the file afterwards
  size_t profileWrites = 0;       // whole-file writes of the profile functions
};

// Runs the steps on a fresh copy of `start` (none: no file), inside one IniWriteScope or key by key.
Outcome RunSteps(const std::optional<std::string>& start, bool readOnly, const std::vector<Step>& steps, bool scoped) {
  test::TempDir dir;
  if (start) dir.Write("Dune_Sound.ini", *start);
  if (readOnly)
    std::filesystem::permissions(dir.Native("Dune_Sound.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  const std::string file = dir.Win("Dune_Sound.ini");
  Outcome run;
  const size_t writesBefore = platform::ProfileWriteCount();
  {
    std::optional<IniWriteScope> scope;
    if (scoped) scope.emplace(file);
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::Set:
          run.seen.push_back(WriteINIString(s.section, s.key, s.value, file) ? "ok" : "refused");
          break;
        case Step::DeleteKey:
          run.seen.push_back(DeleteINIKey(s.section, s.key, file) ? "ok" : "refused");
          break;
        case Step::DeleteSection:
          run.seen.push_back(DeleteINISection(s.section, file) ? "ok" : "refused");
          break;
        case Step::Read:
          run.seen.push_back(GetINIString(s.section, s.key, file));
          break;
        case Step::ProfileRead: {
          char buffer[256];
          const uint32_t n =
              platform::GetPrivateProfileStringA(s.section.c_str(), s.key.c_str(), "-", buffer, 255, file.c_str());
          run.seen.push_back(std::string(buffer, n));
          break;
        }
        case Step::Length:
          run.seen.push_back(std::to_string(platform::FileLen(file)));
          break;
        case Step::Copy:
          platform::CopyFile(file, dir.Win("copy.ini"));
          run.seen.push_back(dir.Read("copy.ini"));
          break;
        case Step::Text:
          WithIniFileText(file, [&](std::string_view text) { run.seen.emplace_back(text); });
          break;
      }
    }
    if (scope) {
      EXPECT_TRUE(scope->Finish());  // a refused write collects nothing
    }
  }
  EXPECT_TRUE(FlushIniWrites());
  run.profileWrites = platform::ProfileWriteCount() - writesBefore;
  run.bytes = dir.Read("Dune_Sound.ini");
  if (readOnly)
    std::filesystem::permissions(dir.Native("Dune_Sound.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  return run;
}

TEST(IniWriteScope, ARunOfWritesGivesTheBytesOfTheKeyByKeyWrites) {
  const std::string existing =
      "; made by hand\r\n[Sounds]\r\nNumStaticSounds = 2\r\n\r\n[StaticSound1]\r\n"
      "SoundType=Emitter\r\nSoundLooping=T\r\n\r\n[StaticSound2]\r\nSoundType=Ambient\r\n";
  struct Case {
    const char* name;
    std::optional<std::string> start;
    std::vector<Step> steps;
    bool readOnly = false;
    bool fewerWrites = true;  // the scope writes the file fewer times than the key-by-key run
  } cases[] = {
      {"a new file", std::nullopt, Keys("StaticSound1", 10, 12) + Keys("StaticSound2", 10, 3) + Keys("Sounds", 1, 1)},
      {"an existing file", existing,
       std::vector<Step>{SetKey("sounds", " NumStaticSounds", "3"), SetKey("StaticSound1", "SoundType", "Emitter"),
                         SetKey("StaticSound3", "SoundType", "  Point"), SetKey("StaticSound2", "SoundLooping", "")} +
           Keys("StaticSound1", 5, 8)},
      {"writes crossing the write switch and the read switch", Filler(63700),
       Keys("Fill2", 3, 10) + std::vector<Step>{Look(Step::Length), Look(Step::Read, "Fill2", "Key2")} +
           Keys("StaticSound1", 80, 30) +
           std::vector<Step>{Look(Step::Read, "StaticSound1", "Key70"), Look(Step::Length)} +
           Keys("StaticSound1", 5, 2, 200)},
      {"the switch reached exactly", Filler(63999 - 12), Keys("Fill1", 1, 4, 90) + Keys("Fill1", 3, 4, 91), false,
       false},
      {"one byte short of the switch", Filler(63999 - 13), Keys("Fill1", 1, 4, 90) + Keys("Fill1", 3, 4, 91)},
      {"back below the switch by deletes", Filler(64100),
       std::vector<Step>{Step{Step::DeleteSection, "Fill3", "", ""}, Look(Step::Length)} + Keys("Fill9", 30, 20) +
           std::vector<Step>{Step{Step::DeleteKey, "Fill9", "Key3", ""}, Look(Step::Read, "Fill9", "Key4")}},
      {"deletes of keys and sections mixed in", existing,
       Keys("StaticSound3", 4, 5) +
           std::vector<Step>{
               Step{Step::DeleteKey, "StaticSound1", "SoundLooping", ""},
               Step{Step::DeleteKey, "StaticSound1", "NoSuchKey", ""},
               Step{Step::DeleteSection, "StaticSound2", "", ""}, Step{Step::DeleteSection, "NoSuchSection", "", ""},
               SetKey("StaticSound2", "SoundType", "X"), Step{Step::DeleteKey, "StaticSound3", "Key2", ""}} +
           Keys("StaticSound3", 2, 5, 7)},
      {"reads in the middle", existing,
       Keys("StaticSound1", 3, 6) +
           std::vector<Step>{Look(Step::Read, "StaticSound1", "Key2"), Look(Step::Read, "Sounds", "NumStaticSounds"),
                             Look(Step::ProfileRead, "StaticSound1", "Key3"), Look(Step::Read, "StaticSound9", "Key1"),
                             Look(Step::Text)} +
           Keys("StaticSound1", 3, 6, 4) + std::vector<Step>{Look(Step::Text)}},
      {"file operations in the middle", existing,
       Keys("StaticSound1", 3, 6) + std::vector<Step>{Look(Step::Length), Look(Step::Copy)} +
           Keys("StaticSound2", 3, 6) + std::vector<Step>{Look(Step::Copy), Look(Step::Length)} +
           Keys("StaticSound2", 3, 6, 4)},
      {"a read-only file", existing,
       Keys("StaticSound1", 3, 6) + std::vector<Step>{Look(Step::Read, "StaticSound1", "Key1")}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome keyByKey = RunSteps(c.start, c.readOnly, c.steps, false);
    const Outcome scoped = RunSteps(c.start, c.readOnly, c.steps, true);
    EXPECT_EQ(scoped.seen, keyByKey.seen);
    EXPECT_EQ(scoped.bytes, keyByKey.bytes);
    if (c.fewerWrites) {
      EXPECT_LT(scoped.profileWrites, keyByKey.profileWrites);
    }
  }
}

bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

const char* const kStart = "[Sounds]\r\nNumStaticSounds=1\r\n";

// Each look at the file from this process gets the collected text: those that read the file's
// bytes through the platform layer find it written out first.
TEST(IniWriteScope, EveryOtherLookAtTheFileSeesTheCollectedWrites) {
  struct Case {
    const char* name;
    std::function<std::string(const test::TempDir&, const std::string&)> look;
  } cases[] = {
      {"ReadFile", [](const test::TempDir&, const std::string& f) { return platform::ReadFile(f); }},
      {"FileLen",
       [](const test::TempDir& d, const std::string& f) {
         const int64_t length = platform::FileLen(f);
         return std::to_string(length) + "|" + std::to_string(d.Read("Dune_Sound.ini").size());
       }},
      {"CopyFile",
       [](const test::TempDir& d, const std::string& f) {
         platform::CopyFile(f, d.Win("copy.ini"));
         return d.Read("copy.ini");
       }},
      {"a folder batch copy",
       [](const test::TempDir& d, const std::string& f) {
         d.Write("Backup/keep.txt", "");
         platform::CopyFileToNewNames(f, d.Win("Backup"), {"Dune_Sound.ini"});
         return d.Read("Backup/Dune_Sound.ini");
       }},
      {"RenameFile",
       [](const test::TempDir& d, const std::string& f) {
         platform::RenameFile(f, d.Win("moved.ini"));
         return d.Read("moved.ini");
       }},
      {"WithIniFileText",
       [](const test::TempDir&, const std::string& f) {
         std::string text;
         WithIniFileText(f, [&](std::string_view t) { text = t; });
         return text;
       }},
      {"GetINIString",
       [](const test::TempDir&, const std::string& f) { return GetINIString("StaticSound1", "SoundType", f); }},
      {"the profile cache dropped",
       [](const test::TempDir& d, const std::string& f) {
         platform::WritePrivateProfileStringA(nullptr, nullptr, nullptr, f.c_str());
         return d.Read("Dune_Sound.ini");
       }},
      {"another spelling of the file",
       [](const test::TempDir&, const std::string& f) {
         std::string upper = f.substr(0, f.size() - 14) + "DUNE_SOUND.INI";
         return GetINIString("StaticSound1", "SoundType", upper);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.Write("Dune_Sound.ini", kStart);
    const std::string file = dir.Win("Dune_Sound.ini");
    IniWriteScope scope(file);
    ASSERT_TRUE(WriteINIString("StaticSound1", "SoundType", "Emitter", file));
    ASSERT_TRUE(WriteINIString("Sounds", "NumStaticSounds", "2", file));
    ASSERT_EQ(dir.Read("Dune_Sound.ini"), kStart) << "collected, not written yet";
    const std::string seen = c.look(dir, file);
    const std::string expected = "[Sounds]\r\nNumStaticSounds=2\r\n[StaticSound1]\r\nSoundType=Emitter\r\n";
    if (seen == "Emitter") continue;  // a value read
    if (seen.find('|') != std::string::npos)
      EXPECT_EQ(seen, std::to_string(expected.size()) + "|" + std::to_string(expected.size()));
    else
      EXPECT_EQ(seen, expected);
  }
}

// Runs a shell script as an outside program and gives the first line it prints (its window title).
std::string OutputOf(const test::TempDir& dir, const std::string& script, const std::string& argument) {
  const std::string path = dir.Write("look.sh", "#!/bin/sh\n" + script + "\nexec cat >/dev/null\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  const platform::TaskId task = platform::StartTask(dir.Win("look.sh"), {argument});
  return test::TitleThenClose(task);
}

TEST(IniWriteScope, AProgramStartedInsideTheScopeReadsTheCollectedWrites) {
  test::TempDir dir;
  dir.Write("Dune_Sound.ini", kStart);
  const std::string file = dir.Win("Dune_Sound.ini");
  IniWriteScope scope(file);
  ASSERT_TRUE(WriteINIString("StaticSound1", "SoundType", "Started", file));
  ASSERT_EQ(dir.Read("Dune_Sound.ini"), kStart);
  EXPECT_EQ(OutputOf(dir, "grep -c -a '^SoundType=Started' \"$1\"", dir.Native("Dune_Sound.ini")), "1");
}

// The end of the process through exit() writes out what a scope still collects.
namespace {
// Set in a forked child that ends through exit(): the other tests' threads are not in the child,
// so what they hold would read as leaked to the leak checker of the sanitizer build, which would
// then change the child's exit status.
bool gForkedChild = false;
}  // namespace

// The leak checker's own switch (looked up by the sanitizer runtime; never called otherwise).
extern "C" int __lsan_is_turned_off() {
  return gForkedChild ? 1 : 0;
}

TEST(IniWriteScope, TheEndOfTheProcessWritesTheCollectedText) {
  test::TempDir dir;
  dir.Write("Dune_Sound.ini", kStart);
  const std::string file = dir.Win("Dune_Sound.ini");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    gForkedChild = true;
    auto* scope = new IniWriteScope(file);  // never ended: the process ends inside it
    (void)scope;
    const bool ok = WriteINIString("StaticSound1", "SoundType", "AtExit", file) && dir.Read("Dune_Sound.ini") == kStart;
    std::exit(ok ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the write was not collected";
  EXPECT_TRUE(HasLine(dir.Read("Dune_Sound.ini"), "SoundType=AtExit"));
}

// A write-out that fails is never taken for a written file: Finish says so (as a refused key
// write does), and the end of a scope nobody finished shows the engine's write error.
TEST(IniWriteScope, AFailedWriteOutIsReported) {
  struct Case {
    const char* name;
    bool finish;      // Finish called (else the scope just ends)
    bool lookFirst;   // a file operation writes out first (and fails), Finish then succeeds in writing
    bool finished;    // what Finish gives
    size_t messages;  // messages shown
    bool written;     // the change on disk at the end
  } cases[] = {
      {"Finish", true, false, false, 0, false},
      {"the end of the scope", false, false, false, 1, false},
      {"a file operation's write-out, then Finish", true, true, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.Write("Dune_Sound.ini", kStart);
    const std::string file = dir.Win("Dune_Sound.ini");
    MessageRecorder recorder;
    ScopedMessenger messenger(&recorder);
    int failures = 1;
    auto previous = platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
      return op == platform::FileOp::Write && path == file && failures-- > 0 ? 61 : 0;
    });
    {
      IniWriteScope scope(file);
      EXPECT_TRUE(WriteINIString("StaticSound1", "SoundType", "Collected", file));
      if (c.lookFirst) {
        EXPECT_EQ(platform::FileLen(file), static_cast<int64_t>(std::string(kStart).size()));
      }
      if (c.finish) {
        EXPECT_EQ(scope.Finish(), c.finished);
      }
    }
    platform::SetFaultHook(previous);
    EXPECT_EQ(recorder.Texts().size(), c.messages) << ::testing::PrintToString(recorder.Texts());
    if (c.messages) {
      EXPECT_EQ(recorder.Texts()[0].rfind("Unexpected error in WriteINIString for file: " + file + "  \n", 0), 0u);
    }
    EXPECT_EQ(HasLine(dir.Read("Dune_Sound.ini"), "SoundType=Collected"), c.written);
    EXPECT_EQ(GetINIString("StaticSound1", "SoundType", file), c.written ? "Collected" : "") << "read after the scope";
  }
}

// A file made read-only by someone else inside the scope: the writes collected before cannot
// reach it, and Finish says so instead of taking them for written.
TEST(IniWriteScope, AFileMadeReadOnlyInsideTheScopeIsNotTakenForWritten) {
  test::TempDir dir;
  dir.Write("Dune_Sound.ini", kStart);
  const std::string file = dir.Win("Dune_Sound.ini");
  {
    IniWriteScope scope(file);
    ASSERT_TRUE(WriteINIString("StaticSound1", "SoundType", "Collected", file));
    std::filesystem::permissions(dir.Native("Dune_Sound.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    WriteINIString("StaticSound1", "SoundLooping", "T", file);
    EXPECT_FALSE(scope.Finish());
  }
  std::filesystem::permissions(dir.Native("Dune_Sound.ini"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(dir.Read("Dune_Sound.ini"), kStart);
  EXPECT_EQ(GetINIString("StaticSound1", "SoundType", file), "");
}

}  // namespace
