// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/NativeNames.h"
#include "runtime/RuntimeError.h"
#include "runtime/Services.h"
#include "support/TempDir.h"

using namespace vpm::platform;
namespace fs = std::filesystem;

namespace {

// A Wine prefix inside a temporary folder: C: is drive_c (relative link, as Wine makes it),
// D: an absolute link, "e::" a raw device entry, X: a link to nowhere.
class WinPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCurDir_ = CurDir();
    prefix_ = tmp_.Native("prefix");
    fs::create_directories(prefix_ + "/dosdevices");
    fs::create_directories(prefix_ + "/drive_c/Program Files/Game");
    fs::create_directories(tmp_.Native("data"));
    fs::create_directory_symlink("../drive_c", prefix_ + "/dosdevices/c:");
    fs::create_directory_symlink(tmp_.Native("data"), prefix_ + "/dosdevices/D:");
    fs::create_symlink("/dev/null", prefix_ + "/dosdevices/e::");
    fs::create_directory_symlink(tmp_.Native("gone"), prefix_ + "/dosdevices/x:");
    driveC_ = fs::canonical(prefix_ + "/drive_c").string();
    SetDriveTable(DriveTable::FromWinePrefix(prefix_));
  }
  void TearDown() override {
    SetDriveTable(DriveTable::FromWinePrefix(WinePrefix()));
    ChDir(savedCurDir_);
  }

  vpm::test::TempDir tmp_;
  std::string prefix_, driveC_, savedCurDir_;
};

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vpm::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace

TEST_F(WinPathTest, DriveTableComesFromDosdevicesWithZAsRoot) {
  const auto& roots = Drives().roots;
  EXPECT_EQ(roots.at('C'), driveC_);
  EXPECT_EQ(roots.at('D'), fs::canonical(tmp_.Native("data")).string());
  EXPECT_EQ(roots.at('X'), tmp_.Native("gone"));  // kept, so its paths just do not exist
  EXPECT_EQ(roots.at('Z'), "/");
  EXPECT_EQ(roots.count('E'), 0u);  // "e::" is a raw device, not a drive
  EXPECT_EQ(roots.size(), 4u);
}

TEST_F(WinPathTest, APrefixMayMapZElsewhere) {
  fs::create_directory_symlink(tmp_.Native("data"), prefix_ + "/dosdevices/z:");
  EXPECT_EQ(DriveTable::FromWinePrefix(prefix_).roots.at('Z'), fs::canonical(tmp_.Native("data")).string());
}

TEST_F(WinPathTest, BrokenPrefixesGiveOnlyZ) {
  tmp_.Write("file-prefix", "x");
  tmp_.Write("devices-is-file/dosdevices", "x");
  fs::create_directories(tmp_.Native("empty/dosdevices"));
  for (const std::string& prefix : {tmp_.Native("missing"), tmp_.Native("file-prefix"), tmp_.Native("devices-is-file"),
                                    tmp_.Native("empty"), std::string()}) {
    auto roots = DriveTable::FromWinePrefix(prefix).roots;
    ASSERT_EQ(roots.size(), 1u) << prefix;
    EXPECT_EQ(roots.at('Z'), "/") << prefix;
  }
}

TEST_F(WinPathTest, ComponentsAreFoundWithoutRegardToCase) {
  tmp_.Write("Tracks/Dune/Dune.SCN", "x");
  struct Case {
    std::string win, native;
  } cases[] = {
      {tmp_.Win("tracks\\DUNE\\dune.scn"), tmp_.Native("Tracks/Dune/Dune.SCN")},
      {tmp_.Win("Tracks/Dune/Dune.SCN"), tmp_.Native("Tracks/Dune/Dune.SCN")},  // "/" as separator
      {tmp_.Win("TRACKS\\New\\File.txt"), tmp_.Native("Tracks/New/File.txt")},  // missing parts keep spelling
      {tmp_.Win("tracks\\.\\x\\..\\dune\\\\DUNE.scn"), tmp_.Native("Tracks/Dune/Dune.SCN")},
      {"c:\\PROGRAM FILES\\game", driveC_ + "/Program Files/Game"},
      {"C:\\..\\..\\Program Files", driveC_ + "/Program Files"},  // ".." stops at the root
      {"C:\\", driveC_},
      {"C:", driveC_},
      {"z:\\", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToNative(c.win).value_or("<none>"), c.native) << c.win;
}

TEST_F(WinPathTest, SeveralCaseMatchesPreferTheExactThenTheFirstSorted) {
  for (const char* name : {"ab.txt", "AB.txt", "Ab.txt"}) tmp_.Write(name, name);
  EXPECT_EQ(*ToNative(tmp_.Win("Ab.txt")), tmp_.Native("Ab.txt"));
  EXPECT_EQ(*ToNative(tmp_.Win("ab.txt")), tmp_.Native("ab.txt"));
  EXPECT_EQ(*ToNative(tmp_.Win("aB.txt")), tmp_.Native("AB.txt"));
}

TEST_F(WinPathTest, PathsWithoutADriveMappingHaveNoNativeForm) {
  for (const char* win : {"Q:\\Games\\x.exe", "\\\\server\\share\\x", "//server/share/x", "\\\\?\\C:\\x", ""})
    EXPECT_FALSE(ToNative(win).has_value()) << win;
}

TEST_F(WinPathTest, RelativePathsFollowTheCurrentFolder) {
  tmp_.Write("Sub/a.txt", "x");
  ChDir(tmp_.Win("sub"));
  EXPECT_EQ(CurDir(), tmp_.Win("sub"));
  EXPECT_EQ(*ToNative("A.TXT"), tmp_.Native("Sub/a.txt"));
  EXPECT_EQ(*ToNative(".\\a.txt"), tmp_.Native("Sub/a.txt"));
  EXPECT_EQ(*ToNative("z:a.txt"), tmp_.Native("Sub/a.txt"));            // same drive: its current folder
  EXPECT_EQ(*ToNative("c:Program Files"), driveC_ + "/Program Files");  // other drive: its root
  EXPECT_EQ(*ToNative("\\etc"), "/etc");                                // root of the current drive
  ChDir("..");
  EXPECT_EQ(CurDir(), tmp_.Win());
  EXPECT_EQ(*AbsoluteWinPath("sub/../Sub/./a.txt"), tmp_.Win("Sub\\a.txt"));
}

TEST_F(WinPathTest, ChDirRefusesWhatIsNotAFolder) {
  tmp_.Write("file.txt", "x");
  for (const std::string& win : {tmp_.Win("missing"), tmp_.Win("file.txt"), std::string("Q:\\"), std::string("")})
    EXPECT_EQ(ErrorOf([&] { ChDir(win); }), 76) << win;
  EXPECT_EQ(CurDir(), savedCurDir_);
}

TEST_F(WinPathTest, NativePathsMapBackByTheLongestDriveRoot) {
  struct Case {
    std::string native, win;
  } cases[] = {
      {driveC_ + "/Program Files/Game", "C:\\Program Files\\Game"},
      {driveC_, "C:\\"},
      {driveC_ + "/", "C:\\"},
      {prefix_ + "/dosdevices/c:/Program Files", "C:\\Program Files"},  // through the link
      {driveC_ + "x/y", "Z:" + fs::path(driveC_ + "x/y").string()},     // a sibling is not inside
      {"/", "Z:\\"},
      {"/usr/./share/../lib", "Z:\\usr\\lib"},
  };
  for (auto& c : cases) {
    std::replace(c.win.begin(), c.win.end(), '/', '\\');
    EXPECT_EQ(ToWindows(c.native).value_or("<none>"), c.win) << c.native;
  }
  EXPECT_FALSE(ToWindows("relative/path").has_value());
  EXPECT_FALSE(ToWindows("").has_value());
  SetDriveTable(DriveTable{{{'C', driveC_}}});
  EXPECT_FALSE(ToWindows("/usr").has_value());
}

TEST_F(WinPathTest, NamesTravelInTheWindowsCodePage) {
  tmp_.Write("D\xC3\xBCne/x.txt", "x");  // "Düne" in UTF-8 on disk
  tmp_.Write(
      "\xFC"
      "ber/x.txt",
      "x");  // a Latin-1 name that is not UTF-8
  EXPECT_EQ(*ToWindows(tmp_.Native("D\xC3\xBCne/x.txt")), tmp_.Win("D\xFCne\\x.txt"));
  EXPECT_EQ(*ToNative(tmp_.Win("D\xDCNE\\X.TXT")), tmp_.Native("D\xC3\xBCne/x.txt"));
  EXPECT_EQ(*ToNative(tmp_.Win("\xE9t\xE9\\\x80.txt")), tmp_.Native("\xC3\xA9t\xC3\xA9/\xE2\x82\xAC.txt"));
  std::string latin1 =
      *ToWindows(tmp_.Native("\xFC"
                             "ber/x.txt"));
  EXPECT_EQ(latin1, tmp_.Win("\xFC"
                             "ber\\x.txt"));
  EXPECT_EQ(*ToNative(latin1), tmp_.Native("\xFC"
                                           "ber/x.txt"));
}

TEST(NativeNames, ConvertBetweenCodePage1252AndUtf8) {
  struct Case {
    std::string win, native;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"\xE9", "\xC3\xA9"},
      {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},
      {"\x81", "\xC2\x81"},  // undefined in the code page: the C1 control character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WinNameToNative(c.win), c.native) << c.win;
    EXPECT_EQ(NativeNameToWin(c.native), c.win) << c.win;
  }
  // Not convertible: kept byte for byte.
  for (const std::string& raw : {std::string("\xFF\xFE"), std::string("\xE6\xBC\xA2"), std::string("\xC3"),
                                 std::string("\xC0\x80"), std::string("\xED\xA0\x80")})
    EXPECT_EQ(NativeNameToWin(raw), raw);
}

TEST(JoinWinPath, PutsExactlyOneSeparatorBetween) {
  struct Case {
    const char *folder, *name, *joined;
  } cases[] = {{"C:\\a", "b.txt", "C:\\a\\b.txt"},
               {"C:\\a\\", "b.txt", "C:\\a\\b.txt"},
               {"C:\\a\\\\", "\\b.txt", "C:\\a\\b.txt"},
               {"C:\\", "b", "C:\\b"},
               {"", "b", "b"},
               {"C:\\a", "", "C:\\a\\"}};
  for (const auto& c : cases) EXPECT_EQ(JoinWinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(AppLocation, ComesFromTheRunningProgramUnlessSet) {
  fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(AppExeName(), exe.stem().string());
  EXPECT_EQ(AppPath(), *ToWindows(exe.parent_path().string()));
  vpm::ScopedServices services;
  services->appLocation = vpm::AppLocation{"C:\\Program Files\\VPM", "VelloranProjectManager"};
  EXPECT_EQ(AppPath(), "C:\\Program Files\\VPM");
  EXPECT_EQ(AppExeName(), "VelloranProjectManager");
}

// The window program runs from a file of its own behind the `vpm` command and is named after the
// command; the folder stays the executable's, and a drive table read anew keeps the name.
TEST(AppLocation, AGivenNameStandsForTheFilesName) {
  fs::path exe = fs::read_symlink("/proc/self/exe");
  SetAppExeName("vpm");
  SetDriveTable(Drives());
  EXPECT_EQ(AppExeName(), "vpm");
  EXPECT_EQ(AppPath(), *ToWindows(exe.parent_path().string()));
  {
    vpm::ScopedServices services;
    services->appLocation = vpm::AppLocation{"C:\\VPM", "VelloranProjectManager"};
    EXPECT_EQ(AppExeName(), "VelloranProjectManager") << "a test's location comes first";
  }
  SetAppExeName("");
  EXPECT_EQ(AppExeName(), exe.stem().string());
}

// A path a user types into a dialog: a drive path, or a native path mapped back.
TEST_F(WinPathTest, TypedPathsAreWindowsOrNativeFullPaths) {
  struct Case {
    std::string typed;
    std::optional<std::string> win;
  } cases[] = {
      {"Z:\\home\\ann\\Dune\\Dune.prj", "Z:\\home\\ann\\Dune\\Dune.prj"},
      {"c:/Program Files/./Game/x.cub", "C:\\Program Files\\Game\\x.cub"},
      {driveC_ + "/Program Files/Game/x.cub", "C:\\Program Files\\Game\\x.cub"},
      {"/usr/share/x.cub", "Z:\\usr\\share\\x.cub"},
      {"x.cub", std::nullopt},
      {"Game\\x.cub", std::nullopt},
      {"C:x.cub", std::nullopt},  // relative to the drive's current folder: not a full path
      {"\\\\server\\share\\x.cub", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedPathToWindows(c.typed), c.win) << c.typed;
}
