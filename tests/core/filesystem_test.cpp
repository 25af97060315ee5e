// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "platform/BackupReplace.h"
#include "platform/Faults.h"
#include "platform/NativeFile.h"
#include "platform/WinPath.h"
#include "runtime/RuntimeError.h"
#include "support/TempDir.h"

using namespace vpm::platform;
namespace fs = std::filesystem;

namespace {

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vpm::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

mode_t ModeOf(const std::string& native) {
  struct stat st;
  stat(native.c_str(), &st);
  return st.st_mode & 0777;
}

// The names in a native folder, to see that no temporary file was left behind.
std::vector<std::string> NativeNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { oldMask_ = umask(022); }
  void TearDown() override {
    umask(oldMask_);
    SetFaultHook({});
  }
  // Whether this file system keeps user extended attributes.
  bool XattrsSupported() {
    std::string probe = tmp_.Write("xattr-probe", "x");
    bool ok = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    fs::remove(probe);
    return ok || (errno != ENOTSUP && errno != EOPNOTSUPP);
  }

  vpm::test::TempDir tmp_;
  mode_t oldMask_ = 0;
};

}  // namespace

TEST_F(FileSystemTest, QueriesAnswerFalseForAnythingOdd) {
  tmp_.Write("file.txt", "abc");
  fs::create_directory(tmp_.Native("folder"));
  struct Case {
    std::string win;
    bool file, folder;
  } cases[] = {
      {tmp_.Win("file.txt"), true, false},     {tmp_.Win("FILE.TXT"), true, false},
      {tmp_.Win("folder"), false, true},       {tmp_.Win("missing"), false, false},
      {tmp_.Win("file.txt\\x"), false, false}, {"Q:\\file.txt", false, false},
      {"\\\\server\\share", false, false},     {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(c.win), c.file) << c.win;
    EXPECT_EQ(FolderExists(c.win), c.folder) << c.win;
  }
  EXPECT_EQ(FileIdentity(tmp_.Win("missing")), "");
  EXPECT_EQ(FileIdentity("Q:\\x"), "");
}

TEST_F(FileSystemTest, OperationsOnBadPathsFailWithTheRuntimeNumbers) {
  tmp_.Write("file.txt", "abc");
  tmp_.Write("other.txt", "def");
  fs::create_directory(tmp_.Native("folder"));
  const std::string file = tmp_.Win("file.txt"), missing = tmp_.Win("missing.txt"), folder = tmp_.Win("folder");
  const std::string unmapped = "Q:\\x.txt", underFile = tmp_.Win("file.txt\\x.txt"), noParent = tmp_.Win("no\\x.txt");
  struct Case {
    const char* what;
    std::function<void()> op;
    int number;
  } cases[] = {
      {"FileLen missing", [&] { FileLen(missing); }, 53},
      {"FileLen folder", [&] { FileLen(folder); }, 53},
      {"FileLen unmapped", [&] { FileLen(unmapped); }, 76},
      {"FileLen under a file", [&] { FileLen(underFile); }, 76},
      {"GetAttr missing", [&] { GetAttr(missing); }, 53},
      {"GetAttr unmapped", [&] { GetAttr(unmapped); }, 76},
      {"SetAttr missing", [&] { SetAttr(missing, 33); }, 53},
      {"FileDateTime missing", [&] { FileDateTime(missing); }, 53},
      {"ReadFile missing", [&] { ReadFile(missing); }, 53},
      {"ReadFile folder", [&] { ReadFile(folder); }, 75},
      {"ReadFile unmapped", [&] { ReadFile(unmapped); }, 76},
      {"Write no folder", [&] { WriteFileAtomic(noParent, "x"); }, 76},
      {"Write under a file", [&] { WriteFileAtomic(underFile, "x"); }, 76},
      {"Write over a folder", [&] { WriteFileAtomic(folder, "x"); }, 75},
      {"Write unmapped", [&] { WriteFileAtomic(unmapped, "x"); }, 76},
      {"Append no folder", [&] { AppendFile(noParent, "x"); }, 76},
      {"Append to a folder", [&] { AppendFile(folder, "x"); }, 75},
      {"Copy missing source", [&] { CopyFile(missing, tmp_.Win("c.txt")); }, 53},
      {"Copy folder as source", [&] { CopyFile(folder, tmp_.Win("c.txt")); }, 53},
      {"Copy no target folder", [&] { CopyFile(file, noParent); }, 76},
      {"Copy onto a folder", [&] { CopyFile(file, folder); }, 70},
      {"Copy no overwrite", [&] { CopyFile(file, tmp_.Win("other.txt"), false); }, 58},
      {"Copy unmapped", [&] { CopyFile(file, unmapped); }, 76},
      {"Rename missing", [&] { RenameFile(missing, tmp_.Win("r.txt")); }, 53},
      {"Rename onto existing", [&] { RenameFile(file, tmp_.Win("OTHER.TXT")); }, 58},
      {"Rename no target folder", [&] { RenameFile(file, noParent); }, 76},
      {"Replace missing temp", [&] { ReplaceFile(missing, file); }, 53},
      {"Replace a folder", [&] { ReplaceFile(tmp_.Win("other.txt"), folder); }, 75},
      {"Delete missing", [&] { DeleteFile(missing); }, 53},
      {"Delete a folder", [&] { DeleteFile(folder); }, 53},
      {"Delete unmapped", [&] { DeleteFile(unmapped); }, 76},
      {"MkDir existing", [&] { CreateFolder(folder); }, 75},
      {"MkDir over a file", [&] { CreateFolder(file); }, 75},
      {"MkDir no parent", [&] { CreateFolder(tmp_.Win("no\\sub")); }, 76},
      {"RmDir missing", [&] { DeleteFolder(tmp_.Win("none")); }, 76},
      {"RmDir a file", [&] { DeleteFolder(file); }, 76},
      {"RmDir unmapped", [&] { DeleteFolder("Q:\\x"); }, 76},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.op), c.number) << c.what;
  EXPECT_EQ(tmp_.Read("file.txt"), "abc");
  EXPECT_EQ(tmp_.Read("other.txt"), "def");
  EXPECT_TRUE(fs::is_directory(tmp_.Native("folder")));
}

TEST_F(FileSystemTest, ReadOnlyIsTheLackOfWritePermission) {
  std::string f = tmp_.Write("a.txt", "x");
  fs::create_directory(tmp_.Native("dir"));
  EXPECT_EQ(GetAttr(tmp_.Win("a.txt")), 32);
  EXPECT_EQ(GetAttr(tmp_.Win("dir")), 16);
  SetAttr(tmp_.Win("A.TXT"), 33);
  EXPECT_EQ(ModeOf(f), 0444u);
  EXPECT_EQ(GetAttr(tmp_.Win("a.txt")), 33);
  SetAttr(tmp_.Win("a.txt"), 32);
  EXPECT_EQ(ModeOf(f), 0644u);  // owner write back, group and other as the umask allows
  EXPECT_EQ(GetAttr(tmp_.Win("a.txt")), 32);
  chmod(f.c_str(), 0600);
  SetAttr(tmp_.Win("a.txt"), 32);  // already writable: left as it is
  EXPECT_EQ(ModeOf(f), 0600u);
  chmod(f.c_str(), 0220);  // write bits without read bits: still writable
  EXPECT_EQ(GetAttr(tmp_.Win("a.txt")), 32);
}

TEST_F(FileSystemTest, HiddenAndSystemLiveInTheDosAttribute) {
  if (!XattrsSupported()) GTEST_SKIP() << "no user extended attributes on this file system";
  std::string f = tmp_.Write("a.txt", "x");
  SetAttr(tmp_.Win("a.txt"), 32 | 2 | 1);
  char value[32] = {};
  ASSERT_GT(getxattr(f.c_str(), "user.DOSATTRIB", value, sizeof value - 1), 0);
  EXPECT_STREQ(value, "0x2");
  EXPECT_EQ(GetAttr(tmp_.Win("a.txt")), 35);
  SetAttr(tmp_.Win("a.txt"), 32);
  EXPECT_LT(getxattr(f.c_str(), "user.DOSATTRIB", value, sizeof value), 0);
  EXPECT_EQ(GetAttr(tmp_.Win("a.txt")), 32);

  // What Wine, Samba or a damaged value may have left there.
  struct Case {
    std::string stored;
    int attr;
  } cases[] = {
      {"0x22", 34},
      {"0x6", 38},
      {"0X4", 36},
      {"34", 34},
      {"  0x2", 34},
      {"garbage", 32},
      {"", 32},
      {"0x", 32},
      {"0xffffffffffffffffffff", 38},
      {std::string("0x20\0\x03\x00\x02\x00\x00\x00", 12), 32},
      {std::string("0x26\0\xff\xfe\x01", 8), 38},
      {std::string(2000, '9'), 32 | (99999999 & 6)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(setxattr(f.c_str(), "user.DOSATTRIB", c.stored.data(), c.stored.size(), 0), 0) << c.stored.size();
    EXPECT_EQ(GetAttr(tmp_.Win("a.txt")), c.attr) << c.stored;
  }
  // Other bits of the stored value survive a change of hidden/system.
  setxattr(f.c_str(), "user.DOSATTRIB", "0x20", 4, 0);
  SetAttr(tmp_.Win("a.txt"), 32 | 4);
  std::fill(std::begin(value), std::end(value), 0);
  getxattr(f.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
  EXPECT_STREQ(value, "0x24");
}

TEST(GeneralDate, IsTheClassicUsForm) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    int y, mo, d, h, mi, s;
    const char* text;
  } cases[] = {
      {2026, 3, 7, 21, 5, 1, "3/7/2026 9:05:01 PM"},      {2026, 3, 7, 0, 0, 0, "3/7/2026 12:00:00 AM"},
      {2026, 12, 31, 12, 0, 0, "12/31/2026 12:00:00 PM"}, {2026, 1, 1, 11, 59, 59, "1/1/2026 11:59:59 AM"},
      {1970, 1, 1, 0, 0, 1, "1/1/1970 12:00:01 AM"},      {2000, 2, 29, 13, 10, 9, "2/29/2000 1:10:09 PM"},
  };
  for (const auto& c : cases) {
    std::tm tm{};
    tm.tm_year = c.y - 1900, tm.tm_mon = c.mo - 1, tm.tm_mday = c.d;
    tm.tm_hour = c.h, tm.tm_min = c.mi, tm.tm_sec = c.s;
    EXPECT_EQ(GeneralDate(timegm(&tm)), c.text);
  }
}

TEST_F(FileSystemTest, FileDateTimeAndIdentityFollowTheFile) {
  setenv("TZ", "UTC", 1);
  tzset();
  std::string f = tmp_.Write("a.txt", "abc");
  timespec times[2] = {{1772917501, 0}, {1772917501, 500}};  // 3/7/2026 9:05:01 PM UTC
  utimensat(AT_FDCWD, f.c_str(), times, 0);
  EXPECT_EQ(FileDateTime(tmp_.Win("A.txt")), "3/7/2026 9:05:01 PM");
  EXPECT_EQ(FileLen(tmp_.Win("a.txt")), 3);
  std::string id = FileIdentity(tmp_.Win("a.txt"));
  EXPECT_NE(id, "");
  EXPECT_EQ(FileIdentity(tmp_.Win("a.txt")), id);
  times[1].tv_nsec = 600;  // same second, same size: the identity still changes
  utimensat(AT_FDCWD, f.c_str(), times, 0);
  EXPECT_EQ(FileDateTime(tmp_.Win("a.txt")), "3/7/2026 9:05:01 PM");
  std::string id2 = FileIdentity(tmp_.Win("a.txt"));
  EXPECT_NE(id2, id);
  WriteFileAtomic(tmp_.Win("a.txt"), "xyz");  // same size, new file
  utimensat(AT_FDCWD, f.c_str(), times, 0);
  EXPECT_NE(FileIdentity(tmp_.Win("a.txt")), id2);
}

TEST_F(FileSystemTest, CopyKeepsPermissionsAndTimeAndRefusesReadOnlyTargets) {
  std::string src = tmp_.Write("src.bin", std::string("a\0b\xff", 4));
  chmod(src.c_str(), 0640);
  timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
  utimensat(AT_FDCWD, src.c_str(), times, 0);
  CopyFile(tmp_.Win("SRC.BIN"), tmp_.Win("dst.bin"));
  EXPECT_EQ(tmp_.Read("dst.bin"), std::string("a\0b\xff", 4));
  EXPECT_EQ(ModeOf(tmp_.Native("dst.bin")), 0640u);
  EXPECT_EQ(FileDateTime(tmp_.Win("dst.bin")), FileDateTime(tmp_.Win("src.bin")));

  tmp_.Write("ro.bin", "keep");
  SetAttr(tmp_.Win("ro.bin"), 33);
  EXPECT_EQ(ErrorOf([&] { CopyFile(tmp_.Win("src.bin"), tmp_.Win("ro.bin")); }), 70);
  EXPECT_EQ(tmp_.Read("ro.bin"), "keep");
  SetAttr(tmp_.Win("ro.bin"), 32);
  CopyFile(tmp_.Win("src.bin"), tmp_.Win("RO.BIN"));  // replaces the existing file of any case
  EXPECT_EQ(tmp_.Read("ro.bin"), std::string("a\0b\xff", 4));
  EXPECT_EQ(NativeNames(tmp_.Native()), (std::vector<std::string>{"dst.bin", "ro.bin", "src.bin"}));
}

TEST_F(FileSystemTest, RenameMovesAndMayChangeLetterCase) {
  tmp_.Write("a.txt", "a");
  fs::create_directory(tmp_.Native("sub"));
  RenameFile(tmp_.Win("a.txt"), tmp_.Win("A.TXT"));
  EXPECT_EQ(NativeNames(tmp_.Native()), (std::vector<std::string>{"A.TXT", "sub"}));
  RenameFile(tmp_.Win("a.txt"), tmp_.Win("SUB\\b.txt"));
  EXPECT_EQ(tmp_.Read("sub/b.txt"), "a");
  RenameFile(tmp_.Win("sub"), tmp_.Win("sub2"));  // folders move too
  EXPECT_TRUE(fs::is_directory(tmp_.Native("sub2")));
}

TEST_F(FileSystemTest, ReplaceKeepsTheTargetsPermissionsAndRespectsReadOnly) {
  std::string target = tmp_.Write("t.ini", "old");
  chmod(target.c_str(), 0600);
  tmp_.Write("t.tmp", "new");
  ReplaceFile(tmp_.Win("t.tmp"), tmp_.Win("T.INI"));
  EXPECT_EQ(tmp_.Read("t.ini"), "new");
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_FALSE(tmp_.Exists("t.tmp"));
  tmp_.Write("t.tmp", "newer");
  SetAttr(tmp_.Win("t.ini"), 33);
  EXPECT_EQ(ErrorOf([&] { ReplaceFile(tmp_.Win("t.tmp"), tmp_.Win("t.ini")); }), 70);
  EXPECT_EQ(tmp_.Read("t.ini"), "new");
  ReplaceFile(tmp_.Win("t.tmp"), tmp_.Win("fresh.ini"));  // no target yet: a plain rename
  EXPECT_EQ(tmp_.Read("fresh.ini"), "newer");
}

TEST_F(FileSystemTest, DeletesForceThroughReadOnlyFilesAndFolders) {
  tmp_.Write("ro.txt", "x");
  SetAttr(tmp_.Win("ro.txt"), 33);
  DeleteFile(tmp_.Win("RO.txt"));
  EXPECT_FALSE(tmp_.Exists("ro.txt"));

  tmp_.Write("tree/a.txt", "x");
  tmp_.Write("tree/deep/b.txt", "x");
  SetAttr(tmp_.Win("tree\\deep\\b.txt"), 33);
  chmod(tmp_.Native("tree/deep").c_str(), 0555);
  tmp_.Write("kept/c.txt", "x");
  fs::create_directory_symlink(tmp_.Native("kept"), tmp_.Native("tree/link"));
  DeleteFolder(tmp_.Win("TREE"));
  EXPECT_FALSE(tmp_.Exists("tree"));
  EXPECT_EQ(tmp_.Read("kept/c.txt"), "x");  // a link inside is not followed

  fs::create_directory_symlink(tmp_.Native("kept"), tmp_.Native("link"));
  DeleteFolder(tmp_.Win("link"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp_.Native("link"))));
  EXPECT_EQ(tmp_.Read("kept/c.txt"), "x");
}

TEST_F(FileSystemTest, CreateFolderKeepsTheCallersSpelling) {
  fs::create_directory(tmp_.Native("Parent"));
  CreateFolder(tmp_.Win("PARENT\\New Folder"));
  EXPECT_TRUE(fs::is_directory(tmp_.Native("Parent/New Folder")));
  EXPECT_EQ(ErrorOf([&] { CreateFolder(tmp_.Win("parent\\new folder")); }), 75);
}

TEST_F(FileSystemTest, AtomicWriteReplacesWholeAndKeepsPermissions) {
  WriteFileAtomic(tmp_.Win("New.ini"), "a=1\r\n");
  EXPECT_EQ(tmp_.Read("New.ini"), "a=1\r\n");
  EXPECT_EQ(ModeOf(tmp_.Native("New.ini")), 0644u);
  chmod(tmp_.Native("New.ini").c_str(), 0600);
  WriteFileAtomic(tmp_.Win("NEW.INI"), std::string("\0\xff", 2));
  EXPECT_EQ(tmp_.Read("New.ini"), std::string("\0\xff", 2));
  EXPECT_EQ(ModeOf(tmp_.Native("New.ini")), 0600u);

  SetAttr(tmp_.Win("new.ini"), 33);
  EXPECT_EQ(ErrorOf([&] { WriteFileAtomic(tmp_.Win("new.ini"), "lost"); }), 70);
  EXPECT_EQ(ErrorOf([&] { AppendFile(tmp_.Win("new.ini"), "lost"); }), 70);
  EXPECT_EQ(tmp_.Read("New.ini"), std::string("\0\xff", 2));

  // A link is written through: the file it points to changes, the link stays a link.
  tmp_.Write("real.txt", "old");
  fs::create_symlink(tmp_.Native("real.txt"), tmp_.Native("link.txt"));
  WriteFileAtomic(tmp_.Win("link.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(tmp_.Native("link.txt")));
  EXPECT_EQ(tmp_.Read("real.txt"), "new");
}

// A project folder from an archive may hold links that lead out of it. Every way the program
// changes a file refuses to go through one (naming the file and where it leads) and leaves both
// the link and what it points to as they were; a link that stays inside its folder is followed.
TEST_F(FileSystemTest, NoWriterGoesThroughALinkThatLeavesItsFolder) {
  tmp_.Write("victim/bashrc", "mine\n");
  chmod(tmp_.Native("victim/bashrc").c_str(), 0444);
  tmp_.Write("project/new.tmp", "temporary");
  tmp_.Write("project/source.tex", "texture");
  tmp_.Write("project/sub/kept.ini", "kept");
  const std::string link = tmp_.Win("project\\Dune.tex"), dangling = tmp_.Win("project\\Gone.ini");
  fs::create_symlink("../victim/bashrc", tmp_.Native("project/Dune.tex"));
  fs::create_symlink(tmp_.Native("victim/created"), tmp_.Native("project/Gone.ini"));
  struct Writer {
    const char* name;
    std::function<void()> write;
  };
  const std::vector<Writer> writers = {
      {"WriteFileAtomic", [&] { WriteFileAtomic(link, "data"); }},
      {"AppendFile", [&] { AppendFile(link, "data"); }},
      {"CopyFile", [&] { CopyFile(tmp_.Win("project\\source.tex"), link); }},
      {"ReplaceFile", [&] { ReplaceFile(tmp_.Win("project\\new.tmp"), link); }},
      {"ReplaceKeepingBackup",
       [&] { ReplaceKeepingBackup(tmp_.Win("project\\new.tmp"), link, tmp_.Win("project\\Dune.BVD")); }},
      {"SetAttr", [&] { SetAttr(link, 32); }},
      {"ReplaceNativeFile", [&] { ReplaceNativeFile(tmp_.Native("project/Dune.tex"), "data"); }},
      {"AppendFile, dangling", [&] { AppendFile(dangling, "data"); }},
      {"WriteFileAtomic, dangling", [&] { WriteFileAtomic(dangling, "data"); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    std::string description;
    try {
      w.write();
    } catch (const vpm::RuntimeError& e) {
      EXPECT_EQ(e.number(), 70);
      description = e.description();
    }
    const bool toDangling = std::string(w.name).find("dangling") != std::string::npos;
    const std::string file = toDangling ? dangling : link;
    const std::string target = toDangling ? tmp_.Win("victim\\created") : tmp_.Win("victim\\bashrc");
    EXPECT_EQ(description, "Permission denied: " + file + " is a symbolic link to " + target +
                               ", outside the folder it lies in; nothing is written through it");
    EXPECT_EQ(tmp_.Read("victim/bashrc"), "mine\n");
    EXPECT_EQ(ModeOf(tmp_.Native("victim/bashrc")), 0444u);
    EXPECT_FALSE(tmp_.Exists("victim/created"));
    EXPECT_TRUE(fs::is_symlink(tmp_.Native("project/Dune.tex")));
    EXPECT_TRUE(fs::is_symlink(tmp_.Native("project/Gone.ini")));
  }
  EXPECT_EQ(tmp_.Read("project/new.tmp"), "temporary");
  EXPECT_FALSE(tmp_.Exists("project/Dune.BVD"));

  // Inside its folder (below it too) a link is followed as ever, for attributes as well.
  fs::create_symlink("sub/kept.ini", tmp_.Native("project/Dune.ini"));
  WriteFileAtomic(tmp_.Win("project\\Dune.ini"), "new");
  AppendFile(tmp_.Win("project\\Dune.ini"), "+");
  SetAttr(tmp_.Win("project\\Dune.ini"), 33);
  EXPECT_TRUE(fs::is_symlink(tmp_.Native("project/Dune.ini")));
  EXPECT_EQ(tmp_.Read("project/sub/kept.ini"), "new+");
  EXPECT_EQ(ModeOf(tmp_.Native("project/sub/kept.ini")), 0444u);
  // A link to the folder's parent and back in again stays inside.
  fs::create_symlink("../project/sub/kept.ini", tmp_.Native("project/Back.ini"));
  SetAttr(tmp_.Win("project\\Back.ini"), 32);
  EXPECT_EQ(ModeOf(tmp_.Native("project/sub/kept.ini")), 0644u);
}

TEST_F(FileSystemTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  tmp_.Write("p.scn", "old contents");
  // The file size limit makes the write fail halfway, as a full disk would.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  int number = ErrorOf([&] { WriteFileAtomic(tmp_.Win("p.scn"), std::string(5000, 'x')); });
  int copyNumber = ErrorOf([&] {
    tmp_.Write("big.bin", "");
    fs::resize_file(tmp_.Native("big.bin"), 900);
    CopyFile(tmp_.Win("p.scn"), tmp_.Win("p2.scn"));  // small enough: works
    AppendFile(tmp_.Win("big.bin"), std::string(500, 'x'));
  });
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(number, 0);
  EXPECT_NE(copyNumber, 0);
  EXPECT_EQ(tmp_.Read("p.scn"), "old contents");
  EXPECT_EQ(tmp_.Read("p2.scn"), "old contents");
  EXPECT_EQ(NativeNames(tmp_.Native()), (std::vector<std::string>{"big.bin", "p.scn", "p2.scn"}));
}

TEST_F(FileSystemTest, AppendAddsToTheEnd) {
  AppendFile(tmp_.Win("log.txt"), "one\r\n");
  AppendFile(tmp_.Win("LOG.TXT"), "two\r\n");
  EXPECT_EQ(tmp_.Read("log.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(ReadFile(tmp_.Win("Log.Txt")), "one\r\ntwo\r\n");
}

TEST_F(FileSystemTest, InjectedFaultsStopEveryWritingOperationBeforeItActs) {
  tmp_.Write("a.txt", "a");
  tmp_.Write("b.txt", "b");
  fs::create_directory(tmp_.Native("dir"));
  struct Case {
    FileOp op;
    std::function<void()> run;
  } cases[] = {
      {FileOp::Write, [&] { WriteFileAtomic(tmp_.Win("a.txt"), "changed"); }},
      {FileOp::Write, [&] { AppendFile(tmp_.Win("a.txt"), "changed"); }},
      {FileOp::Copy, [&] { CopyFile(tmp_.Win("b.txt"), tmp_.Win("a.txt")); }},
      {FileOp::Rename, [&] { RenameFile(tmp_.Win("a.txt"), tmp_.Win("c.txt")); }},
      {FileOp::Rename, [&] { ReplaceFile(tmp_.Win("b.txt"), tmp_.Win("a.txt")); }},
      {FileOp::Delete, [&] { DeleteFile(tmp_.Win("a.txt")); }},
      {FileOp::CreateFolder, [&] { CreateFolder(tmp_.Win("new")); }},
      {FileOp::DeleteFolder, [&] { DeleteFolder(tmp_.Win("dir")); }},
      {FileOp::SetAttr, [&] { SetAttr(tmp_.Win("a.txt"), 33); }},
      {FileOp::Read, [&] { ReadFile(tmp_.Win("a.txt")); }},
  };
  for (int number : {61, 70}) {
    for (const auto& c : cases) {
      std::vector<FileOp> seen;
      SetFaultHook([&](FileOp op, const std::string&) {
        seen.push_back(op);
        return op == c.op ? number : 0;
      });
      EXPECT_EQ(ErrorOf(c.run), number) << static_cast<int>(c.op);
      EXPECT_EQ(seen, std::vector<FileOp>{c.op});
    }
  }
  SetFaultHook({});
  EXPECT_FALSE(SetFaultHook([](FileOp, const std::string&) { return 70; }));
  FaultHook last = SetFaultHook({});  // hands back the hook it replaces
  ASSERT_TRUE(last);
  EXPECT_EQ(last(FileOp::Read, ""), 70);
  EXPECT_EQ(NativeNames(tmp_.Native()), (std::vector<std::string>{"a.txt", "b.txt", "dir"}));
  EXPECT_EQ(tmp_.Read("a.txt"), "a");
  EXPECT_EQ(GetAttr(tmp_.Win("a.txt")), 32);
}

TEST_F(FileSystemTest, ListFilesUsesWindowsWildcardsAndSkipsHiddenFiles) {
  for (const char* name : {"b.TXT", "A.txt", "c.dat", "README", ".hidden.txt", "ab.txt.bak", "Dune.scn", "Dune"})
    tmp_.Write(name, "x");
  fs::create_directory(tmp_.Native("folder.txt"));
  struct Case {
    std::string pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.txt", {"A.txt", "b.TXT"}},
      {"*.TXT", {"A.txt", "b.TXT"}},
      {"?.txt", {"A.txt", "b.TXT"}},
      {"*.*", {"A.txt", "ab.txt.bak", "b.TXT", "c.dat", "Dune", "Dune.scn", "README"}},
      {"*", {"A.txt", "ab.txt.bak", "b.TXT", "c.dat", "Dune", "Dune.scn", "README"}},
      {"*.", {"Dune", "README"}},
      {"dune.*", {"Dune", "Dune.scn"}},
      {"*.t?t*", {"A.txt", "ab.txt.bak", "b.TXT"}},
      {"nothing*", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListFiles(tmp_.Win(c.pattern)), c.names) << c.pattern;
  EXPECT_EQ(ListFiles(tmp_.Win("missing\\*.*")), std::vector<std::string>{});
  EXPECT_EQ(ListFiles("Q:\\*.*"), std::vector<std::string>{});
  EXPECT_EQ(ListFiles(tmp_.Win("A.txt\\*.*")), std::vector<std::string>{});
  EXPECT_EQ(ListFiles(tmp_.Win("")), std::vector<std::string>{});

  std::string saved = CurDir();
  ChDir(tmp_.Win());
  EXPECT_EQ(ListFiles("*.scn"), std::vector<std::string>{"Dune.scn"});
  ChDir(saved);

  if (XattrsSupported()) {
    SetAttr(tmp_.Win("A.txt"), 32 | 2);
    SetAttr(tmp_.Win("b.TXT"), 32 | 4);
    EXPECT_EQ(ListFiles(tmp_.Win("*.txt")), std::vector<std::string>{});
  }
}

TEST_F(FileSystemTest, ListFoldersSortsWithoutRegardToCase) {
  for (const char* name : {"beta", "Alpha", "gamma", "Dune_Bak1"}) fs::create_directory(tmp_.Native(name));
  tmp_.Write("file", "x");
  EXPECT_EQ(ListFolders(tmp_.Win()), (std::vector<std::string>{"Alpha", "beta", "Dune_Bak1", "gamma"}));
  EXPECT_EQ(ListFolders(tmp_.Win("missing")), std::vector<std::string>{});
  EXPECT_EQ(ListFolders(tmp_.Win("file")), std::vector<std::string>{});
}

TEST(WildcardMatch, FollowsWindowsRules) {
  struct Case {
    const char *pattern, *name;
    bool match;
  } cases[] = {
      {"*_TD_*.slt", "Bike_TD_1.slt", true},
      {"*_TD_*.slt", "bike_td_12.SLT", true},
      {"*_TD_*.slt", "Bike.slt", false},
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"*a*a*a", "aaaa", true},
      {"*a*a*a", "aa", false},
      {"*.slt", "x.slt.bak", false},
      {"x.*", "x", true},
      {"*.", "x.y", false},
      {"*.", "xy", true},
      {"", "x", false},
      {"*", "", false},
      {"\xE9T\xC9.txt", "\xC9t\xE9.TXT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}
