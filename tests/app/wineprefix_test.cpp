// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the game wherever Wine put it: a fake home with the prefix folders of the common front
// ends, the order in which a prefix is taken, the chooser asked once, the offer when none holds
// the game, and every started program following the prefix in use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/AppState.h"
#include "app/WinePrefixChoice.h"
#include "controls/AdvancedSettings.h"
#include "controls/Main.h"
#include "headless/ProcessCommand.h"
#include "platform/Launch.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "platform/WinePrefixes.h"
#include "runtime/Messages.h"
#include "shell/DemoInstallation.h"
#include "shell/FormDesign.h"
#include "shell/Startup.h"
#include "shell/ValueHost.h"
#include "support/ProgramSession.h"
#include "support/RegistryFixture.h"
#include "support/ScopedEnv.h"
#include "support/TaskTitle.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::platform::WinePrefixInfo;
using vpm::test::ScopedEnv;
using vpm::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Doubles each "\" as Wine does in its registry files.
std::string WineEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    out += c;
    if (c == '\\') out += '\\';
  }
  return out;
}

struct RegContent {
  bool win64 = true;
  std::string game = "C:\\Games\\MCM2";      // "" = no game key
  std::string editor = "C:\\Games\\Editor";  // "" = no editor key
  int filler = 20;                           // keys before and after the game's, as a real prefix has
};

// A system.reg as Wine writes it: header, architecture, keys in sorted order.
std::string SystemReg(const RegContent& c) {
  std::ostringstream s;
  s << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
  if (c.win64) s << "#arch=win64\n";
  for (int i = 0; i < c.filler; ++i)
    s << "\n[Software\\\\Classes\\\\CLSID\\\\{" << 10000000 + i << "-0000-0000-0000-000000000000}] 1700000000\n"
      << "#time=1d9f0b1c2d3e4f5\n@=\"Component " << i << "\"\n\"ThreadingModel\"=\"Both\"\n";
  const std::string base =
      c.win64 ? "Software\\Wow6432Node\\Microsoft\\Microsoft Games\\" : "Software\\Microsoft\\Microsoft Games\\";
  if (!c.game.empty())
    s << "\n[" << WineEscaped(base + "Motocross Madness 2") << "] 1700000000\n\"HardDriveRootPath\"=\""
      << WineEscaped(c.game) << "\"\n";
  if (!c.editor.empty())
    s << "\n[" << WineEscaped(base + "Motocross Madness 2 TrackEditor\\1.0") << "] 1700000000\n\"HardDriveRootPath\"=\""
      << WineEscaped(c.editor) << "\"\n";
  for (int i = 0; i < c.filler; ++i)
    s << "\n[System\\\\CurrentControlSet\\\\Services\\\\Svc" << i << "] 1700000000\n\"Start\"=dword:00000003\n";
  return s.str();
}

// A prefix at `native` (created): system.reg, drive_c with the game and editor folders, and
// dosdevices/c: pointing to drive_c as Wine makes it.
void MakePrefix(const std::string& native, const RegContent& c = {}) {
  fs::create_directories(native + "/drive_c/Games/MCM2");
  fs::create_directories(native + "/drive_c/Games/Editor/UserModels");
  fs::create_directories(native + "/dosdevices");
  std::ofstream(native + "/drive_c/Games/MCM2/MCM2.exe") << "MZ";
  std::ofstream(native + "/drive_c/Games/Editor/Velloran.exe") << "MZ";
  std::error_code ec;
  fs::create_symlink("../drive_c", native + "/dosdevices/c:", ec);
  std::ofstream(native + "/system.reg", std::ios::binary) << SystemReg(c);
}

void WriteText(const std::string& native, const std::string& text, bool executable = false) {
  fs::create_directories(fs::path(native).parent_path());
  std::ofstream(native, std::ios::binary) << text;
  if (executable) chmod(native.c_str(), 0755);
}

// Each test runs in a fake home of its own, with no WINEPREFIX and no registry of ours, and
// leaves no prefix in use behind.
class WinePrefixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home);
    test::WriteMachineRegistry({});
    test::WriteUserRegistry({});
    platform::StopUsingWinePrefix();
  }
  void TearDown() override {
    platform::StopUsingWinePrefix();
    test::WriteMachineRegistry({});
    test::WriteUserRegistry({});
  }
  std::string H(const std::string& relative) const { return home + "/" + relative; }

  TempDir dir;
  const std::string home = dir.Native("home");
  ScopedEnv homeEnv{"HOME", home.c_str()};
  ScopedEnv noPrefixEnv{"WINEPREFIX", nullptr};
};

TEST_F(WinePrefixTest, TheSearchFindsEachFrontEndsLayoutAndNothingElse) {
  MakePrefix(H(".wine"), {.win64 = false});
  // Lutris: ~/Games/<game>, named by its game configuration with its own Wine build.
  MakePrefix(H("Games/mcm2"));
  WriteText(H(".config/lutris/games/mcm2-1700000000.yml"),
            "game:\n  exe: /x/MCM2.exe\n  prefix: " + H("Games/mcm2") + "\nwine:\n  version: lutris-7.2-2-x86_64\n");
  WriteText(H(".local/share/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine"), "#!/bin/sh\n", true);
  MakePrefix(H("Games/tools"), {.game = "", .editor = ""});  // a prefix without the game
  MakePrefix(H("Games/broken"));
  WriteText(H("Games/broken/system.reg"), std::string("\x7f"
                                                      "ELF\0\0garbage[Software\\\\Microsoft]",
                                                      30));
  fs::create_directories(H("Games/notaprefix/drive_c"));  // no system.reg
  // A link out of the home to a prefix holding the game is not followed.
  MakePrefix(dir.Native("elsewhere/prefix"));
  fs::create_directory_symlink(dir.Native("elsewhere/prefix"), H("Games/outside"));
  MakePrefix(H(".local/share/wineprefixes/mcm2"));
  // Bottles, with the runner its bottle.yml names; the Flatpak's system runner keeps `wine`.
  MakePrefix(H(".local/share/bottles/bottles/MCM2"));
  WriteText(H(".local/share/bottles/bottles/MCM2/bottle.yml"), "Arch: win64\nName: MCM2\nRunner: soda-7.0-9\n");
  WriteText(H(".local/share/bottles/runners/soda-7.0-9/bin/wine"), "#!/bin/sh\n", true);
  MakePrefix(H(".var/app/com.usebottles.bottles/data/bottles/bottles/Games"));
  WriteText(H(".var/app/com.usebottles.bottles/data/bottles/bottles/Games/bottle.yml"), "Runner: sys-wine-9.0\n");
  MakePrefix(H(".PlayOnLinux/wineprefix/MCM2"), {.win64 = false});
  WriteText(H(".PlayOnLinux/wineprefix/MCM2/playonlinux.cfg"), "ARCH=x86\nVERSION=1.7.55\n");
  WriteText(H(".PlayOnLinux/wine/linux-x86/1.7.55/bin/wine"), "#!/bin/sh\n", true);
  // Steam: its own library (also reached through ~/.steam/steam) and one more on another disk.
  MakePrefix(H(".local/share/Steam/steamapps/compatdata/2000/pfx"));
  fs::create_directories(H(".steam"));
  fs::create_directory_symlink(H(".local/share/Steam"), H(".steam/steam"));
  MakePrefix(dir.Native("disk/SteamLibrary/steamapps/compatdata/3000/pfx"));
  WriteText(H(".local/share/Steam/steamapps/libraryfolders.vdf"),
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + H(".local/share/Steam") +
                "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + dir.Native("disk/SteamLibrary") + "\"\n\t}\n}\n");

  const platform::WinePrefixSearch search = platform::SearchWinePrefixes(home);
  struct Expect {
    std::string path, frontEnd, wineCommand;
  };
  const std::vector<Expect> expected = {
      {H(".wine"), "Wine", ""},
      {H("Games/mcm2"), "Lutris", H(".local/share/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine")},
      {H(".local/share/wineprefixes/mcm2"), "winetricks", ""},
      {H(".local/share/bottles/bottles/MCM2"), "Bottles", H(".local/share/bottles/runners/soda-7.0-9/bin/wine")},
      {H(".var/app/com.usebottles.bottles/data/bottles/bottles/Games"), "Bottles (Flatpak)", ""},
      {H(".PlayOnLinux/wineprefix/MCM2"), "PlayOnLinux", H(".PlayOnLinux/wine/linux-x86/1.7.55/bin/wine")},
      {H(".local/share/Steam/steamapps/compatdata/2000/pfx"), "Steam (Proton)", ""},
      {dir.Native("disk/SteamLibrary/steamapps/compatdata/3000/pfx"), "Steam (Proton)", ""},
  };
  ASSERT_EQ(search.found.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(search.found[i].path, fs::canonical(expected[i].path).string());
    EXPECT_EQ(search.found[i].frontEnd, expected[i].frontEnd);
    EXPECT_EQ(search.found[i].wineCommand, expected[i].wineCommand);
    EXPECT_EQ(search.found[i].gameFolder, "C:\\Games\\MCM2");
    EXPECT_EQ(search.found[i].editorFolder, "C:\\Games\\Editor");
  }
  for (const char* place :
       {"~/.wine", "~/Games/*", "~/.local/share/bottles/bottles/*", "~/.var/app/*/data/bottles/bottles/*",
        "~/.PlayOnLinux/wineprefix/*", "~/.local/share/Steam/steamapps/compatdata/*/pfx"})
    EXPECT_NE(std::find(search.lookedIn.begin(), search.lookedIn.end(), place), search.lookedIn.end()) << place;
}

TEST_F(WinePrefixTest, AFrontEndsWineOutsideTheHomeOrUnderAStrangeNameIsNotTaken) {
  MakePrefix(H(".local/share/bottles/bottles/A"));
  WriteText(H(".local/share/bottles/bottles/A/bottle.yml"), "Runner: ../../../../../bin\n");
  MakePrefix(H(".local/share/bottles/bottles/B"));
  WriteText(H(".local/share/bottles/bottles/B/bottle.yml"), "Runner: linked\n");
  WriteText(dir.Native("outside/bin/wine"), "#!/bin/sh\n", true);
  fs::create_directories(H(".local/share/bottles/runners"));
  fs::create_directory_symlink(dir.Native("outside"), H(".local/share/bottles/runners/linked"));
  for (const auto& found : platform::SearchWinePrefixes(home).found) EXPECT_EQ(found.wineCommand, "") << found.path;
}

TEST_F(WinePrefixTest, ReadsTheGameFromEitherArchitectureAndNothingFromADamagedFile) {
  struct Case {
    const char* name;
    RegContent content;
    std::string text;  // instead of content when not empty
    std::string game, editor;
  };
  const std::vector<Case> cases = {
      {"32-bit prefix", {.win64 = false}, "", "C:\\Games\\MCM2", "C:\\Games\\Editor"},
      {"64-bit prefix (Wow6432Node)", {.win64 = true}, "", "C:\\Games\\MCM2", "C:\\Games\\Editor"},
      {"many keys around", {.win64 = true, .filler = 5000}, "", "C:\\Games\\MCM2", "C:\\Games\\Editor"},
      {"game only", {.editor = ""}, "", "C:\\Games\\MCM2", ""},
      {"64-bit prefix, keys where a 32-bit one has them",
       {},
       "WINE REGISTRY Version 2\n#arch=win64\n\n[Software\\\\Microsoft\\\\Microsoft Games\\\\Motocross Madness 2] 1\n"
       "\"HardDriveRootPath\"=\"D:\\\\MCM2\"\n",
       "D:\\MCM2",
       ""},
      {"keys in another case",
       {},
       "WINE REGISTRY Version 2\n\n[software\\\\microsoft\\\\MICROSOFT GAMES\\\\motocross madness 2] 1\n"
       "\"hardDriveRootPath\"=\"D:\\\\MCM2\"\r\n",
       "D:\\MCM2",
       ""},
      {"not a Wine registry file", {}, "REGEDIT4\n[Software\\Microsoft]\n", "", ""},
      {"empty file", {}, std::string(), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string prefix = dir.Native(std::string("read/") + std::to_string(&c - cases.data()));
    MakePrefix(prefix, c.content);
    if (!c.text.empty() || std::string(c.name) == "empty file") WriteText(prefix + "/system.reg", c.text);
    const WinePrefixInfo info = platform::ReadWinePrefix(prefix);
    EXPECT_EQ(info.gameFolder, c.game);
    EXPECT_EQ(info.editorFolder, c.editor);
  }
}

TEST_F(WinePrefixTest, APrefixIsTakenFromTheOptionThenTheEnvironmentThenTheLastChoiceThenTheSearch) {
  MakePrefix(H("Games/found"));
  MakePrefix(dir.Native("given"));
  MakePrefix(dir.Native("env"));
  MakePrefix(dir.Native("saved"));
  using platform::PrefixSource;
  {
    auto r = platform::ResolveWinePrefix("");
    EXPECT_EQ(r.source, PrefixSource::Search);
    EXPECT_EQ(r.prefix, fs::canonical(H("Games/found")).string());
  }
  ASSERT_EQ(platform::SaveWinePrefix(dir.Native("saved"), ""), 0);
  EXPECT_EQ(platform::ResolveWinePrefix("").prefix, dir.Native("saved"));
  {
    ScopedEnv env("WINEPREFIX", dir.Native("env").c_str());
    EXPECT_EQ(platform::ResolveWinePrefix("").source, PrefixSource::Environment);
    auto r = platform::ResolveWinePrefix(dir.Native("given") + "/");
    EXPECT_EQ(r.source, PrefixSource::Option);
    EXPECT_EQ(r.prefix, dir.Native("given"));
    auto refused = platform::ResolveWinePrefix(dir.Native("given/drive_c"));
    EXPECT_TRUE(refused.prefix.empty());
    EXPECT_EQ(refused.problem,
              "The folder " + dir.Native("given/drive_c") +
                  " is not a Wine prefix: a Wine prefix holds a system.reg file and a drive_c folder.");
  }
  fs::remove(dir.Native("saved/system.reg"));  // the last choice is gone: the search again
  EXPECT_EQ(platform::ResolveWinePrefix("").source, PrefixSource::Search);
}

// --- The program's start ----------------------------------------------------------------------

class WinePrefixStartTest : public WinePrefixTest {
 protected:
  void Start(ValueHost& host, AppState& state, const std::string& option = "") {
    DeclareDesignStates(host);
    host.Wire(state);
    Main(state, host, option);
  }
  MessageRecorder recorder;
  ScopedMessenger scoped{&recorder};
};

TEST_F(WinePrefixStartTest, SeveralPrefixesAskOnceAndTheNextStartAsksNothing) {
  MakePrefix(H("Games/first"), {.game = "C:\\Games\\MCM2"});
  MakePrefix(H(".local/share/bottles/bottles/second"));
  {
    AppState state;
    ValueHost host;
    host.interactive = true;
    host.prefixAnswers.push_back(WinePrefixPick{H(".local/share/bottles/bottles/second"), ""});
    Start(host, state);
    ASSERT_FALSE(host.ShuttingDown()) << ::testing::PrintToString(recorder.Texts());
    ASSERT_EQ(host.prefixChoices.size(), 1u);
    EXPECT_EQ(host.prefixChoices[0].size(), 2u);
    EXPECT_EQ(platform::WinePrefix(), H(".local/share/bottles/bottles/second"));
    EXPECT_EQ(state.MCM2Path, "C:\\Games\\MCM2");
    EXPECT_EQ(platform::ToNative(state.MCM2Path),
              fs::canonical(H(".local/share/bottles/bottles/second/drive_c/Games/MCM2")).string())
        << "the drive map is the chosen prefix's";
    EXPECT_EQ(platform::TypedPathToWindows(
                  fs::canonical(H(".local/share/bottles/bottles/second/drive_c/Games/MCM2/MCM2.exe")).string()),
              "C:\\Games\\MCM2\\MCM2.exe")
        << "a native path typed into an open dialog maps through the chosen prefix's drives";
    EXPECT_EQ(platform::SavedWinePrefix(), H(".local/share/bottles/bottles/second"));
    EXPECT_TRUE(recorder.messages.empty());
  }
  platform::StopUsingWinePrefix();
  {
    AppState state;
    ValueHost host;
    host.interactive = true;
    Start(host, state);
    EXPECT_FALSE(host.ShuttingDown());
    EXPECT_TRUE(host.prefixChoices.empty()) << "the choice was remembered";
    EXPECT_EQ(platform::WinePrefix(), H(".local/share/bottles/bottles/second"));
  }
}

TEST_F(WinePrefixStartTest, ACancelledChooserEndsTheProgram) {
  MakePrefix(H("Games/first"));
  MakePrefix(H("Games/second"));
  AppState state;
  ValueHost host;
  host.interactive = true;
  host.prefixAnswers.push_back(std::nullopt);
  Start(host, state);
  EXPECT_TRUE(host.ShuttingDown());
  EXPECT_TRUE(platform::SavedWinePrefix().empty());
}

TEST_F(WinePrefixStartTest, NoPrefixHoldingTheGameShowsTheMessagesThenOffersAFolder) {
  MakePrefix(dir.Native("hidden/prefix"));  // not where the search looks
  AppState state;
  ValueHost host;
  host.interactive = true;
  recorder.Answer(MsgAnswer::Yes);
  host.prefixAnswers.push_back(WinePrefixPick{dir.Native("hidden"), ""});  // not a prefix: asked again
  host.prefixAnswers.push_back(WinePrefixPick{dir.Native("hidden/prefix"), ""});
  Start(host, state);
  EXPECT_FALSE(host.ShuttingDown());
  const std::vector<std::string> expected = {
      "Cannot find the path to MCM2 in the Windows Registry.  Please make sure the program is correctly installed.",
      "The game was not found in the Wine prefix " + H(".wine") +
          ".  Do you want to choose the Wine prefix folder the game is installed in?",
      platform::NotAPrefixMessage(dir.Native("hidden"))};
  EXPECT_EQ(recorder.Texts(), expected);
  EXPECT_EQ(state.MCM2Path, "C:\\Games\\MCM2");
  EXPECT_EQ(platform::SavedWinePrefix(), dir.Native("hidden/prefix"));
}

TEST_F(WinePrefixStartTest, AdvancedSettingsShowsThePrefixAndChoosesAnother) {
  MakePrefix(H("Games/mcm2"));
  MakePrefix(H("Games/other"), {.game = "C:\\Games\\MCM2", .editor = "C:\\Games\\Editor"});
  MakePrefix(H("Games/nogame"), {.game = "", .editor = ""});
  ASSERT_EQ(platform::SaveWinePrefix(H("Games/mcm2"), ""), 0);
  AppState state;
  ValueHost host;
  host.interactive = true;
  Start(host, state);
  ASSERT_FALSE(host.ShuttingDown());
  ValueFormView& adv = host.Form(forms::kAdvancedSettings);
  host.Form(forms::kMain).Click(ctl::Main::btnAdvanced);
  EXPECT_EQ(adv.Caption(ctl::AdvancedSettings::lblWinePrefix), "Wine prefix: " + H("Games/mcm2"));

  // A prefix without the game: the checks say so and the prefix in use stays.
  host.prefixAnswers.push_back(WinePrefixPick{H("Games/nogame"), ""});
  adv.Click(ctl::AdvancedSettings::btnChooseWinePrefix);
  EXPECT_EQ(
      recorder.Texts().back(),
      "Cannot find the path to MCM2 in the Windows Registry.  Please make sure the program is correctly installed.");
  EXPECT_EQ(platform::WinePrefix(), H("Games/mcm2"));
  EXPECT_EQ(platform::SavedWinePrefix(), H("Games/mcm2"));

  host.prefixAnswers.push_back(WinePrefixPick{H("Games/other"), "/usr/bin/true"});
  adv.Click(ctl::AdvancedSettings::btnChooseWinePrefix);
  EXPECT_EQ(platform::WinePrefix(), H("Games/other"));
  EXPECT_EQ(platform::SavedWinePrefix(), H("Games/other"));
  EXPECT_EQ(platform::SavedWineCommand(H("Games/other")), "/usr/bin/true");
  EXPECT_EQ(adv.Caption(ctl::AdvancedSettings::lblWinePrefix),
            "Wine prefix: " + H("Games/other") + "  (Wine: /usr/bin/true)");
  EXPECT_EQ(host.prefixChoices.back().size(), 2u) << "the chooser offers the prefixes holding the game";
}

// Every program started gets the prefix in use, and Windows programs run under its Wine.
TEST_F(WinePrefixStartTest, TheLaunchButtonsAndStartedToolsFollowTheChosenPrefix) {
  MakePrefix(H("Games/mcm2"));
  MakePrefix(H("Games/other"));
  const std::string record = dir.Native("wine-env.txt");
  const std::string bin = dir.Native("bin");
  WriteText(bin + "/wine", "#!/bin/sh\n{ echo \"ARGS=$*\"; env; } > '" + record + "'\n", true);
  WriteText(dir.Native("runner/bin/wine"), "#!/bin/sh\n{ echo \"RUNNER=$*\"; env; } > '" + record + "'\n", true);
  ScopedEnv path("PATH", (bin + ":/usr/bin:/bin").c_str());
  ASSERT_EQ(platform::SaveWinePrefix(H("Games/mcm2"), ""), 0);
  AppState state;
  ValueHost host;
  Start(host, state);
  ASSERT_FALSE(host.ShuttingDown()) << ::testing::PrintToString(recorder.Texts());
  auto launched = [&](const char* button) {
    fs::remove(record);
    host.Form(forms::kMain).Click(button);
    std::ifstream in(record);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string env = launched(ctl::Main::btnLaunchMCM2);
  EXPECT_NE(env.find("ARGS=" + fs::canonical(H("Games/mcm2/drive_c/Games/MCM2")).string() + "/MCM2.exe"),
            std::string::npos)
      << env;
  EXPECT_NE(env.find("\nWINEPREFIX=" + H("Games/mcm2") + "\n"), std::string::npos) << env;

  // Another prefix with the Wine of its front end.
  platform::UseWinePrefix(H("Games/other"), dir.Native("runner/bin/wine"));
  env = launched(ctl::Main::btnLaunchVelloran);
  EXPECT_EQ(env.rfind("RUNNER=", 0), 0u) << env;
  EXPECT_NE(env.find("\nWINEPREFIX=" + H("Games/other") + "\n"), std::string::npos) << env;

  // A tool started with a pipe (the texture compiler's way) sees the prefix too.
  WriteText(dir.Native("tool.sh"), "#!/bin/sh\necho \"prefix $WINEPREFIX\"\nread line\n", true);
  platform::TaskId task = platform::StartTask(dir.Win("tool.sh"), {}, dir.Win());
  EXPECT_EQ(test::TitleThenClose(task), "prefix " + H("Games/other"));
}

TEST_F(WinePrefixTest, TheDemoLooksInThePrefixTheWindowWouldUse) {
  MakePrefix(H("Games/mcm2"));
  ASSERT_EQ(platform::SaveWinePrefix(H("Games/mcm2"), ""), 0);
  DemoResult r = EnsureDemoInstallation();
  EXPECT_TRUE(r.realInstall) << "the prefix chosen last time holds the game";
  EXPECT_EQ(platform::WinePrefix(), H("Games/mcm2"));

  platform::StopUsingWinePrefix();
  MakePrefix(dir.Native("empty"), {.game = "", .editor = ""});
  r = EnsureDemoInstallation(dir.Native("empty"));
  EXPECT_TRUE(r.created) << r.error;
  EXPECT_EQ(EnsureDemoInstallation(dir.Native("missing")).error, platform::NotAPrefixMessage(dir.Native("missing")));
}

// --- The command line -------------------------------------------------------------------------

TEST_F(WinePrefixTest, ProcessRunsOnTheDemoInTheGivenPrefixAndListsWhereItLookedWhenNone) {
  const std::string prefix = dir.Native("demo-prefix");
  MakePrefix(prefix);
  WriteSampleUserModels(*platform::ToWindows(prefix + "/drive_c/Games/Editor/UserModels"));
  test::WriteUserRegistry({{"Software\\Velloran Project Manager\\Settings", "RunFileChecker", "0"}});
  const std::string trackWin = *platform::ToWindows(dir.Native("Tracks"));
  fs::create_directories(dir.Native("Tracks"));
  WriteSampleTrack(trackWin + "\\Sample", "Sample");
  const std::string prj = dir.Native("Tracks/Sample/Sample.prj");
  ASSERT_TRUE(fs::exists(prj));

  std::ostringstream out, err;
  EXPECT_EQ(RunProcessCommand({"--prefix", prefix, "--no-textures", prj}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "VPM Processing Complete!\n");

  platform::StopUsingWinePrefix();
  out.str("");
  err.str("");
  EXPECT_EQ(RunProcessCommand({prj}, out, err), 2);
  const std::string e = err.str();
  EXPECT_NE(e.find("critical: Cannot find the path to MCM2 in the Windows Registry."), std::string::npos) << e;
  EXPECT_NE(e.find("vpm process: no Wine prefix holding the game was found; looked in:\n  ~/.wine\n  ~/Games/*\n"),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("  ~/.PlayOnLinux/wineprefix/*\n"), std::string::npos) << e;

  // Several prefixes hold the game: nobody can choose here.
  MakePrefix(H("Games/one"));
  MakePrefix(H(".PlayOnLinux/wineprefix/two"));
  out.str("");
  err.str("");
  EXPECT_EQ(RunProcessCommand({prj}, out, err), 2);
  EXPECT_NE(
      err.str().find("vpm process: several Wine prefixes hold the game; name one with --prefix:\n  " +
                     fs::canonical(H("Games/one")).string() + ": C:\\Games\\MCM2\n  " +
                     fs::canonical(H(".PlayOnLinux/wineprefix/two")).string() + " (PlayOnLinux): C:\\Games\\MCM2\n"),
      std::string::npos)
      << err.str();

  out.str("");
  err.str("");
  EXPECT_EQ(RunProcessCommand({"--prefix", dir.Native("Tracks"), prj}, out, err), 2);
  EXPECT_NE(err.str().find(platform::NotAPrefixMessage(dir.Native("Tracks"))), std::string::npos) << err.str();
  EXPECT_EQ(RunProcessCommand({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("--prefix DIR"), std::string::npos);
}

}  // namespace
