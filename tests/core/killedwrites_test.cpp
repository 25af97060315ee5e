// SPDX-License-Identifier: GPL-3.0-or-later
// Backup, restore and the sound editors' rewrites killed with SIGKILL: a child process does the
// work and dies just before or just after each rename it makes (every rename, rename-at and
// rename-without-replace of this program is counted here), or at random moments. After every
// kill the project's files are wholly as they were or wholly as an undisturbed run leaves them,
// and the next run (opening the project again, doing the work again) heals what the kill left.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "backup/BackUpProject.h"
#include "backup/RestoreBackUp.h"
#include "controls/ObjectSoundOptions.h"
#include "controls/SoundOptions.h"
#include "controls/StaticSoundOptions.h"
#include "ini/IniStore.h"
#include "platform/Registry.h"
#include "platform/StaleTemporaries.h"
#include "support/ProjectFixture.h"
#include "support/SoundSession.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace vpm;
using vpm::test::ProjectFixture;
using vpm::test::SoundSession;
using vpm::test::TempDir;

namespace {

// Where a child is to die: at its `at`-th rename (1-based; 0 never), before or after it runs.
// Lives in memory shared with the parent, which reads back how many renames the child made.
struct KillPlan {
  int at = 0;
  bool after = false;
  int count = 0;
};
KillPlan* gPlan = nullptr;  // set in children only

template <class Call>
int CountedRename(Call call) {
  if (!gPlan) return call();
  const int n = ++gPlan->count;
  if (n == gPlan->at && !gPlan->after) raise(SIGKILL);
  const int result = call();
  if (n == gPlan->at && gPlan->after) raise(SIGKILL);
  return result;
}

template <class Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Every rename of the program (and of the libraries it calls) goes through these.
extern "C" int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  return CountedRename([&] { return real(from, to); });
}
extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  return CountedRename([&] { return real(fromDir, from, toDir, to); });
}
extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static auto real = Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return CountedRename([&] { return real(fromDir, from, toDir, to, flags); });
}

namespace {

// How a child ended: killed as planned or not, and the renames it made.
struct ChildEnd {
  bool killed = false;
  int renames = 0;
};

// Runs `work` in a child process (which then ends as the program ends: collected INI writes
// written). Dies at the planned rename, or `delayUs` after it started when that is given.
ChildEnd RunChild(const std::function<void()>& work, int at, bool after, int delayUs = -1) {
  void* shared = mmap(nullptr, sizeof(KillPlan), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return {};
  auto* plan = new (shared) KillPlan{at, after, 0};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    gPlan = plan;
    work();
    FlushIniWrites();
    _exit(0);
  }
  if (delayUs >= 0) {
    usleep(static_cast<useconds_t>(delayUs));
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const ChildEnd end{WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, plan->count};
  munmap(shared, sizeof(KillPlan));
  return end;
}

// Every file below a folder with its bytes, by path relative to it ("Dune_Bak1/Dune.scn"); folders
// are entries ending in "/" (an empty one shows). The run lock file is left out.
using Snapshot = std::map<std::string, std::string>;

// `world` is the test's folder: its Windows path in a file (RootPath of the INI file) is written
// as "<world>", so the snapshots of two worlds compare.
Snapshot Take(const std::string& root, const TempDir& world) {
  const std::string worldWin = world.Win();
  Snapshot files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), root).string();
    if (it->path().filename() == ".vpm-lock") continue;
    if (it->is_directory()) {
      files[rel + "/"] = "";
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    for (size_t at = text.find(worldWin); at != std::string::npos; at = text.find(worldWin, at))
      text.replace(at, worldWin.size(), "<world>");
    files[rel] = text;
  }
  return files;
}

// The snapshot without what only the program's own work leaves: hidden temporaries and the
// backup's work folders.
Snapshot Visible(const Snapshot& all) {
  Snapshot visible;
  for (const auto& [path, bytes] : all) {
    if (path.find("/.") != std::string::npos || path.rfind(".", 0) == 0) continue;
    if (path.find("_InProgress") != std::string::npos || path.find("_Dropped") != std::string::npos) continue;
    visible[path] = bytes;
  }
  return visible;
}

std::string Describe(const Snapshot& s) {
  std::string out;
  for (const auto& [path, bytes] : s) out += path + " (" + std::to_string(bytes.size()) + " bytes)\n";
  return out;
}

// One kind of work, killed again and again: each time in a fresh world made by `prepare` (a
// project opened in a session), then `work` in a child, then `nextRun` in the parent.
struct KilledWork {
  const char* name;
  std::function<void(ProjectFixture&, SoundSession&)> prepare;
  std::function<void(SoundSession&)> work;
  std::function<void(SoundSession&)> nextRun;
  /// Each file on its own is old or new (a restore killed midway has restored some of them).
  bool perFile = false;
  /// What the next run does first, before anything is looked at (the backups are mended when
  /// the project opens); none when the files must be whole the moment the child dies.
  std::function<void(SoundSession&)> mend = {};
};

// A world: a project (with the fixture's files and a Sound INI file) opened in a session.
struct World {
  TempDir dir;
  ProjectFixture project{dir};
  SoundSession session;
  std::string Folder() const { return project.FolderNative(); }
};

std::unique_ptr<World> MakeWorld(const KilledWork& w) {
  auto world = std::make_unique<World>();
  world->project.Sound("Sounds", "NumStaticSounds", "0");
  w.prepare(world->project, world->session);
  return world;
}

// Runs the work undisturbed: the files before and after, and the renames it made.
struct Reference {
  Snapshot before, after, healed;
  int renames = 0;
  int64_t micros = 0;
};

Reference Undisturbed(const KilledWork& w) {
  Reference r;
  auto world = MakeWorld(w);
  r.before = Take(world->Folder(), world->dir);
  const auto start = std::chrono::steady_clock::now();
  const ChildEnd end = RunChild([&] { w.work(world->session); }, 0, false);
  r.micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(end.killed);
  r.renames = end.renames;
  r.after = Take(world->Folder(), world->dir);
  w.nextRun(world->session);
  r.healed = Take(world->Folder(), world->dir);
  return r;
}

// Kills the work once (at a rename, or after `delayUs`) and checks what it leaves and what the
// next run makes of it. Returns whether the child was killed.
bool KillOnce(const KilledWork& w, const Reference& ref, int at, bool after, int delayUs) {
  auto world = MakeWorld(w);
  const ChildEnd end = RunChild([&] { w.work(world->session); }, at, after, delayUs);
  if (w.mend) w.mend(world->session);
  const Snapshot left = Visible(Take(world->Folder(), world->dir));
  const bool old = left == Visible(ref.before), fresh = left == Visible(ref.after);
  if (w.perFile) {
    const Snapshot before = Visible(ref.before), after = Visible(ref.after);
    for (const auto& [path, bytes] : left) {
      const auto b = before.find(path), a = after.find(path);
      EXPECT_TRUE((b != before.end() && b->second == bytes) || (a != after.end() && a->second == bytes))
          << path << " is neither old nor new";
    }
    for (const auto& [path, bytes] : before) EXPECT_TRUE(left.count(path)) << path << " vanished";
  } else {
    EXPECT_TRUE(old || fresh) << "left after the kill:\n" << Describe(left);
  }
  w.nextRun(world->session);
  const Snapshot healed = Take(world->Folder(), world->dir);
  // The next run from the old files gives what it gives undisturbed; from the new files, the
  // same as from the new files of an undisturbed run. Either way nothing of the kill is left.
  if (w.perFile || (fresh && !old)) {
    EXPECT_EQ(Visible(healed), Visible(ref.healed)) << "healed:\n" << Describe(healed);
  }
  // Left over: anything but the hidden temporaries of a killed rewrite (".vpm-tmp-" files, which
  // the removal of a dead run's temporaries at the next run takes away).
  Snapshot leftOver = healed;
  std::erase_if(leftOver, [](const auto& file) { return file.first.find(".vpm-tmp-") != std::string::npos; });
  EXPECT_EQ(Visible(healed), leftOver) << "left over after the next run:\n" << Describe(healed);
  return end.killed;
}

void KillEverywhere(const KilledWork& w, int randomKills) {
  SCOPED_TRACE(w.name);
  const Reference ref = Undisturbed(w);
  ASSERT_GT(ref.renames, 0) << "the work renames nothing";
  ASSERT_NE(Visible(ref.before), Visible(ref.after)) << "the work changes nothing";
  for (int at = 1; at <= ref.renames; ++at)
    for (bool after : {false, true}) {
      SCOPED_TRACE("killed " + std::string(after ? "after" : "before") + " rename " + std::to_string(at) + " of " +
                   std::to_string(ref.renames));
      EXPECT_TRUE(KillOnce(w, ref, at, after, -1));
      if (::testing::Test::HasFailure()) return;
    }
  std::mt19937 random(20240917);
  std::uniform_int_distribution<int64_t> moment(0, ref.micros + ref.micros / 2);
  for (int k = 0; k < randomKills; ++k) {
    const int delay = static_cast<int>(moment(random));
    SCOPED_TRACE("killed after " + std::to_string(delay) + " us");
    KillOnce(w, ref, 0, false, delay);
    if (::testing::Test::HasFailure()) return;
  }
}

constexpr int kRandomKills = 25;

void OpenAgain(SoundSession& s) {
  s.messages.messages.clear();
  ASSERT_TRUE(s.Open(s.state.PRJfileFull));
}

// Backups: three old ones with their own contents, so the rotation's every step shows.
void ThreeBackUps(ProjectFixture& p, SoundSession& s) {
  p.Write();
  for (int k = 1; k <= 3; ++k) {
    const std::string folder = p.Native("_Bak" + std::to_string(k));
    fs::create_directories(folder);
    std::ofstream(folder + "/Dune.scn", std::ios::binary) << "backup " << k << "\r\n";
    std::ofstream(folder + "/Dune.ini", std::ios::binary) << "[ResourceFiles]\r\nTotalFileSets=" << k << "\r\n";
  }
  ASSERT_TRUE(s.Open(p.Win(".prj")));
  ASSERT_EQ(s.state.BackUpCount, 3);
}

TEST(KilledWrites, BackUpWithThreeBackUpsRotatesWholly) {
  KillEverywhere({"backup rotating three backups", ThreeBackUps, [](SoundSession& s) { BackUpProject(s.state); },
                  [](SoundSession& s) {
                    OpenAgain(s);
                    EXPECT_EQ(s.state.BackUpCount, 3);
                    EXPECT_TRUE(BackUpProject(s.state)) << ::testing::PrintToString(s.Texts());
                  },
                  false, OpenAgain},
                 kRandomKills);
}

TEST(KilledWrites, FirstBackUpAppearsWholly) {
  KillEverywhere({"first backup", [](ProjectFixture& p, SoundSession& s) { ASSERT_TRUE(s.Open(p.Write())); },
                  [](SoundSession& s) { BackUpProject(s.state); },
                  [](SoundSession& s) {
                    OpenAgain(s);
                    EXPECT_TRUE(BackUpProject(s.state)) << ::testing::PrintToString(s.Texts());
                  }},
                 kRandomKills);
}

TEST(KilledWrites, RestoreReplacesEachFileWholly) {
  // The backup holds other contents of every project file; the restore puts them back.
  auto prepare = [](ProjectFixture& p, SoundSession& s) {
    p.Write();
    const std::string folder = p.Native("_Bak1");
    fs::create_directories(folder);
    for (const char* suffix : {".prj", ".scn", ".ini", "_Sound.ini", ".tdf", ".trn"})
      std::ofstream(folder + "/Dune" + suffix, std::ios::binary) << "restored " << suffix << "\r\n";
    ASSERT_TRUE(s.Open(p.Win(".prj")));
  };
  // A restore killed midway has restored some files: each is wholly the backup's or the old one.
  // The check per file is below; the next run restores again and completes it.
  KillEverywhere({"restore", prepare, [](SoundSession& s) { RestoreBackUp(s.state, 1); },
                  [](SoundSession& s) { EXPECT_TRUE(RestoreBackUp(s.state, 1)); }, true},
                 kRandomKills);
}

// The Sound INI file of the sound editors' tests: static sounds 1..3 and model 2's sound.
std::string ThreeSounds() {
  std::string text = "[Sounds]\r\nNumStaticSounds=3\r\n";
  for (int i = 1; i <= 3; ++i)
    text += "\r\n[StaticSound" + std::to_string(i) + "]\r\nSoundType=Emitter\r\nPosition=" + std::to_string(i) +
            ".0,-4.5,310.0\r\nSoundResourceFile=sound" + std::to_string(i) +
            "\r\nSoundMaxDistance=200.0\r\nSoundMinDistance=20.0\r\nSoundLooping=T\r\nSoundForce2D=F\r\n";
  return text +
         "\r\n[Model2]\r\nSoundResourceFile=CrowdLoop\r\nSoundMaxDistance=150.0\r\nSoundMinDistance=10.0\r\n"
         "SoundLooping=T\r\nSoundForce2D=F\r\n";
}

void OpenSoundOptions(ProjectFixture& p, SoundSession& s) {
  p.SoundText(ThreeSounds());
  ASSERT_TRUE(s.Open(p.Write()));
  s.PressSoundOptions();
}

// The next run of a sound edit: the project opened again and the Sound Options dialog shown.
void ReopenSoundOptions(SoundSession& s) {
  OpenAgain(s);
  s.PressSoundOptions();
}

// Every edit of the Sound INI file that changes several keys or sections: each single write of the
// INI engine rewrites the whole file, so an edit written key by key into the file leaves a mix
// when killed between two writes (e.g. [StaticSound1] holding sound 3's type and its own
// position); each reaches the file in one replacement instead.
TEST(KilledWrites, SoundEditorsRewriteTheSoundIniWholly) {
  const KilledWork works[] = {
      {"static sound deleted (the last moves into its place)",
       [](ProjectFixture& p, SoundSession& s) {
         OpenSoundOptions(p, s);
         s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
         s.messages.Answer(MsgAnswer::OK);
       },
       [](SoundSession& s) { s.Static().Click(ctl::StaticSoundOptions::btnDeleteStaticSound); }, ReopenSoundOptions},
      {"static sound added",
       [](ProjectFixture& p, SoundSession& s) {
         OpenSoundOptions(p, s);
         s.Options().Click(ctl::SoundOptions::btnAddStaticSound);
         for (const char* box : {ctl::StaticSoundOptions::mskPositionX, ctl::StaticSoundOptions::mskPositionY,
                                 ctl::StaticSoundOptions::mskPositionZ})
           s.Static().SetText(box, "7");
         s.Static().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "added");
         s.Static().SetText(ctl::StaticSoundOptions::mskSoundMaxDistance, "200");
         s.Static().SetText(ctl::StaticSoundOptions::mskSoundMinDistance, "20");
       },
       [](SoundSession& s) { s.Static().Click(ctl::StaticSoundOptions::btnSave); }, ReopenSoundOptions},
      {"object sound deleted",
       [](ProjectFixture& p, SoundSession& s) {
         OpenSoundOptions(p, s);
         s.Options().Click(ctl::SoundOptions::btnAddEditObjectSound);
         s.Object().SetText(ctl::ObjectSoundOptions::comboSelectModel,
                            s.Object().ListItem(ctl::ObjectSoundOptions::comboSelectModel, 1));
         s.Object().Click(ctl::ObjectSoundOptions::comboSelectModel);
         s.messages.Answer(MsgAnswer::OK);
       },
       [](SoundSession& s) { s.Object().Click(ctl::ObjectSoundOptions::btnDeleteObjectSound); }, ReopenSoundOptions},
      {"static sound changed",
       [](ProjectFixture& p, SoundSession& s) {
         OpenSoundOptions(p, s);
         s.Options().Click(ctl::SoundOptions::btnEditStaticSound);
         for (const char* box : {ctl::StaticSoundOptions::mskPositionX, ctl::StaticSoundOptions::mskPositionZ})
           s.Static().SetText(box, "9");
         s.Static().SetText(ctl::StaticSoundOptions::comboSoundResourceFile, "changed");
         s.Static().SetText(ctl::StaticSoundOptions::comboSoundLooping, "F");
       },
       [](SoundSession& s) { s.Static().Click(ctl::StaticSoundOptions::btnSave); }, ReopenSoundOptions},
      {"object sound added to a model",
       [](ProjectFixture& p, SoundSession& s) {
         OpenSoundOptions(p, s);
         s.Options().Click(ctl::SoundOptions::btnAddEditObjectSound);
         s.Object().SetText(ctl::ObjectSoundOptions::comboSelectModel,
                            s.Object().ListItem(ctl::ObjectSoundOptions::comboSelectModel, 0));
         s.Object().Click(ctl::ObjectSoundOptions::comboSelectModel);
         s.Object().SetText(ctl::ObjectSoundOptions::comboSoundResourceFile, "engine9");
         s.Object().SetText(ctl::ObjectSoundOptions::mskSoundMaxDistance, "300");
         s.Object().SetText(ctl::ObjectSoundOptions::mskSoundMinDistance, "30");
       },
       [](SoundSession& s) { s.Object().Click(ctl::ObjectSoundOptions::btnSave); }, ReopenSoundOptions},
      {"Sound INI file brought up to date with the SCN file at opening",
       [](ProjectFixture& p, SoundSession& s) {
         // The SCN file's sounds differ from the Sound INI file's in several keys of three
         // sections and in the count.
         p.SoundText(ThreeSounds());
         p.StaticSound(1, "fromscn1").StaticSound(2, "fromscn2").ModelSound(2, "engine9");
         p.Write();
         s.state.PRJfileFull = p.Win(".prj");  // what the opening in the child opens
       },
       [](SoundSession& s) { s.Open(s.state.PRJfileFull); }, OpenAgain},
  };
  for (const KilledWork& w : works) KillEverywhere(w, kRandomKills);
}

}  // namespace

namespace {

// A save of the settings killed before its rename leaves a whole copy of the user file as a
// temporary in the settings folder; the next save removes it once it is clearly abandoned.
TEST(KilledWrites, TheNextSettingsSaveRemovesWhatAKilledSaveLeft) {
  const std::string folder = platform::ConfigFolder();
  auto temporaries = [&] {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
      if (platform::IsOurTemporaryName(e.path().filename().string())) found.push_back(e.path());
    return found;
  };
  ASSERT_EQ(platform::RegSetString(platform::Hive::HKCU, "Software\\Killed", "Before", "1"), 0);
  const std::string big(1 << 20, 'x');
  const ChildEnd end =
      RunChild([&] { platform::RegSetString(platform::Hive::HKCU, "Software\\Killed", "Big", big); }, 1, false);
  ASSERT_TRUE(end.killed);
  // (The kills of the other works leave theirs too.)
  const std::vector<fs::path> left = temporaries();
  ASSERT_FALSE(left.empty());
  // A temporary of a save in progress elsewhere is fresh: it stays.
  ASSERT_EQ(platform::RegSetString(platform::Hive::HKCU, "Software\\Killed", "Fresh", "1"), 0);
  EXPECT_EQ(temporaries(), left);
  for (const fs::path& temporary : left)
    fs::last_write_time(temporary, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  ASSERT_EQ(platform::RegSetString(platform::Hive::HKCU, "Software\\Killed", "After", "1"), 0);
  EXPECT_TRUE(temporaries().empty());
  EXPECT_EQ(platform::RegGetString(platform::Hive::HKCU, "Software\\Killed", "After"), "1");
  EXPECT_EQ(platform::RegGetString(platform::Hive::HKCU, "Software\\Killed", "Big"), "");
}

}  // namespace
