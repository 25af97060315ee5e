// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/FileChecker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Settings.h"
#include "checker/ChangeLog.h"
#include "checker/DuplicateSLTs.h"
#include "checker/InternalFiles.h"
#include "controls/OptionalFiles.h"
#include "ini/NumberedSections.h"
#include "platform/Faults.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "shell/ValueFormView.h"
#include "shell/ValueHost.h"
#include "support/IniDoc.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::IniDoc;
using vpm::test::TempDir;

namespace {

const std::string kEq(70, '=');
const std::string kDash(70, '-');
const std::string kTitle = "Verifying FileSets and processing duplicate SLT files...\r\n\r\n";

std::string Section(const std::vector<std::string>& body, const std::string& status) {
  std::string text = kTitle;
  for (const auto& line : body) text += line + "\r\n";
  return text + "\r\n" + status + "\r\n" + kEq + "\r\n";
}

class FileCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadInternalFiles();
    s.ProjectName = "Dune";
    s.INIfileFull = dir.Win("Dune\\Dune.ini");
    s.ProjectFolder = dir.Win("Dune");
    s.UserModelsPath = dir.Win("UM");
    s.ChangeLogFull = dir.Win("Dune\\Dune_Changes.txt");
    s.GenerateLogFile = true;
    dir.Write("UM/Tree.slt", "tree model");
    dir.Write("UM/Rock.slt", "rock model");
    dir.Write("Dune/Dune.tdf", "tdf");
    for (const OptionalFileRow& row : kOptionalFileRows) {
      opt.Declare(row.label).caption = row.pattern;
      opt.Declare(row.combo).text = row.defaultText;
    }
    ini.Set("ResourceFiles", "RootPath", dir.Win("Dune"));
  }
  void TearDown() override { platform::SetFaultHook({}); }

  // Lists the file sets and runs the check.
  void Check(const std::vector<std::string>& files) {
    for (size_t i = 0; i < files.size(); ++i) ini.Set("ResourceFiles", "FileSet_" + std::to_string(i + 1), files[i]);
    ini.Set("ResourceFiles", "TotalFileSets", std::to_string(files.size()));
    Run();
  }
  void Run() {
    dir.Write("Dune/Dune.ini", ini.Text());
    FileChecker(s, opt);
  }
  std::string Log() const { return dir.Read("Dune/Dune_Changes.txt"); }
  std::string Um(const std::string& rel) const { return dir.Win("UM\\" + rel); }
  // A path as the duplicate requests spell it: all lower case.
  std::string LowerUm(const std::string& rel) const { return LCase(Um(rel)); }

  TempDir dir;
  AppState s;
  ValueFormView opt{forms::kOptionalFiles};
  IniDoc ini;
  MessageRecorder messages;
  ScopedMessenger scoped{&messages};
};

TEST_F(FileCheckerTest, GivesEveryFileSetItsVerdictAndMakesTheMissingCopies) {
  dir.Write("UM/SLTFiles/Rock_TD_001.slt", "rock model");
  dir.Write("UM/SLTFiles/Tree_TD_003.slt", "older copy");
  const std::vector<std::string> files = {
      dir.Win("Dune\\Dune.tdf"),             // found as given
      "Dune.tdf",                            // found under RootPath
      dir.Win("Dune\\Dune.esb"),             // missing, optional
      "C:\\Game\\StartGate.SLT",             // the game's own model
      "CrowdLoop.wav",                       // the game's own sound
      dir.Win("Dune\\Missing.tga"),          // missing for good
      Um("SLTFiles\\Tree_TD_002.slt"),       // copies to make
      Um("SLTFiles\\Tree_TD_005.slt"),       //
      Um("SLTFiles\\Rock_TD_001.slt"),       // made by an earlier run
      Um("SLTFiles\\StartGate_TD_001.slt"),  // a copy of a game model cannot be made
      Um("Other\\Hay.slt"),                  // not a numbered copy: no source to copy
  };
  Check(files);
  const std::string tree = LowerUm("tree.slt");
  const std::string folder = LowerUm("");
  EXPECT_EQ(Log(), Section({"OK ------------------> " + files[0],
                            "OK ------------------> Dune.tdf",
                            "Optional ------------> " + files[2],
                            "Internal use SLB ----> C:\\Game\\StartGate.SLT",
                            "Internal ------------> CrowdLoop.wav",
                            "Not found -----------> " + files[5] + " (*Error*)",
                            "Need to create ------> " + files[6],
                            "Need to create ------> " + files[7],
                            "OK ------------------> " + files[8],
                            "Need to create ------> " + files[9],
                            "Need to create ------> " + files[10],
                            kDash,
                            "Creating missing duplicate SLT files",
                            kDash,
                            "Creating 005 copies -> " + tree,
                            "Creating ------------> " + folder + "SLTFiles\\tree_TD_001.slt",
                            "Creating ------------> " + folder + "SLTFiles\\tree_TD_002.slt",
                            "Skipping ------------> " + folder + "SLTFiles\\tree_TD_003.slt",
                            "Creating ------------> " + folder + "SLTFiles\\tree_TD_004.slt",
                            "Creating ------------> " + folder + "SLTFiles\\tree_TD_005.slt",
                            "Complete",
                            "Internal use SLB ----> " + LowerUm("startgate.slt") + " (*Error*)",
                            "Can't find ----------> " + LowerUm("other\\hay.slt\\hay.slt") + " (*Error*)"},
                           "Error - 3 error(s) found."));
  EXPECT_EQ(s.StatusMessage, "Error - 3 error(s) found.");
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_TRUE(messages.messages.empty()) << ::testing::PrintToString(messages.Texts());
  for (const char* n : {"001", "002", "004", "005"})
    EXPECT_EQ(dir.Read(std::string("UM/SLTFiles/Tree_TD_") + n + ".slt"), "tree model") << n;
  EXPECT_EQ(dir.Read("UM/SLTFiles/Tree_TD_003.slt"), "older copy");
  EXPECT_FALSE(dir.Exists("UM/SLTFiles/Tree_TD_006.slt"));
}

TEST_F(FileCheckerTest, NoFileSetsIsASuccess) {
  for (const char* total : {"", "0", "-3", "abc"}) {
    if (*total)
      ini.Set("ResourceFiles", "TotalFileSets", total);
    else
      ini.Remove("ResourceFiles", "TotalFileSets");
    dir.Write("Dune/Dune_Changes.txt", "");
    s.ProcessingError = false;
    Run();
    EXPECT_EQ(s.StatusMessage, "Success!!  No errors found.") << total;
    EXPECT_FALSE(s.ProcessingError);
    EXPECT_EQ(Log(), Section({}, "Success!!  No errors found.")) << total;
  }
}

TEST_F(FileCheckerTest, TheOptionalFilesDialogDecidesWhatIsOptional) {
  struct Case {
    const char* combo;
    const char* text;
    const char* file;
    bool optional;
  };
  const Case cases[] = {
      {ctl::OptionalFiles::comboDotESB, "Yes", "Dune.esb", true},
      {ctl::OptionalFiles::comboDotESB, "yes", "DUNE.ESB", true},
      {ctl::OptionalFiles::comboDotESB, "No", "Dune.esb", false},
      {ctl::OptionalFiles::comboDotTDF, "No", "Dune.tdf", false},
      {ctl::OptionalFiles::comboDotTDF, "YES", "Dune.tdf", true},
      {ctl::OptionalFiles::comboSdotTGA, "Yes", "DuneS.tga", true},
      {ctl::OptionalFiles::comboDotWPT, "Yes", "Other.wpt", false},
      {ctl::OptionalFiles::comboStarDotTGA, "Yes", "Dune7.tga", false},
      {ctl::OptionalFiles::comboStarDotTGA, "Yes", "Dune*.tga", true},  // "*" is plain text
  };
  for (const Case& c : cases) {
    SetUp();
    opt.Declare(c.combo).text = c.text;
    const std::string file = dir.Win("Elsewhere\\") + c.file;  // missing, in a folder of its own
    s.ProcessingError = false;
    dir.Write("Dune/Dune_Changes.txt", "");
    Check({file});
    const std::string line =
        c.optional ? "Optional ------------> " + file : "Not found -----------> " + file + " (*Error*)";
    EXPECT_EQ(Log(), Section({line}, c.optional ? "Success!!  No errors found." : "Error - 1 error(s) found."))
        << c.combo << " " << c.text << " " << c.file;
    EXPECT_EQ(s.ProcessingError, !c.optional);
  }
}

TEST_F(FileCheckerTest, OptionalPatternsComeFromTheCaptionsWithTheProjectName) {
  for (const OptionalFileRow& row : kOptionalFileRows) opt.Declare(row.combo).text = "No";
  opt.Declare(ctl::OptionalFiles::comboDotESB).text = "Yes";
  opt.Declare(ctl::OptionalFiles::comboDotSEG).text = "yes";
  opt.Declare(ctl::OptionalFiles::comboDotWPT).text = "Yes";
  opt.Declare(ctl::OptionalFiles::lblDotWPT).caption = "#ProjectName#.seg";  // the same pattern twice is kept once
  EXPECT_EQ(OptionalFilePatterns(s, opt), (std::vector<std::string>{"Dune.esb", "Dune.seg"}));
  ValueFormView bare{forms::kOptionalFiles};  // a plain-value window without its design-time captions
  bare.Declare(ctl::OptionalFiles::comboStarDotWPT).text = "Yes";
  EXPECT_EQ(OptionalFilePatterns(s, bare), (std::vector<std::string>{"Dune*.wpt"}));
}

TEST_F(FileCheckerTest, ReadsTheOptionalFilesDialogOfTheHost) {
  ValueHost host;
  ValueFormView& dialog = host.Form(forms::kOptionalFiles);
  for (const OptionalFileRow& row : kOptionalFileRows) dialog.Declare(row.combo).text = "No";
  dialog.Declare(ctl::OptionalFiles::comboDotSEG).text = "Yes";
  ini.Set("ResourceFiles", "FileSet_1", "Dune.seg").Set("ResourceFiles", "FileSet_2", "Dune.esb");
  ini.Set("ResourceFiles", "TotalFileSets", "2");
  dir.Write("Dune/Dune.ini", ini.Text());
  FileChecker(s, host);
  EXPECT_EQ(Log(), Section({"Optional ------------> Dune.seg", "Not found -----------> Dune.esb (*Error*)"},
                           "Error - 1 error(s) found."));
}

TEST_F(FileCheckerTest, TheResultDoesNotDependOnTheLog) {
  const std::vector<std::string> files = {dir.Win("Dune\\Missing.tga"), Um("SLTFiles\\Rock_TD_002.slt"),
                                          Um("SLTFiles\\Ghost_TD_001.slt")};
  s.GenerateLogFile = false;
  Check(files);
  EXPECT_EQ(s.StatusMessage, "Error - 2 error(s) found.");
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_FALSE(dir.Exists("Dune/Dune_Changes.txt"));
  EXPECT_EQ(dir.Read("UM/SLTFiles/Rock_TD_002.slt"), "rock model");
  EXPECT_TRUE(messages.messages.empty());
}

// A FileSet of a stranger's INI may name a numbered copy anywhere; copies are only made beside
// a model of UserModels, never in a folder the value leads to elsewhere.
TEST_F(FileCheckerTest, NoCopyIsMadeOutsideUserModels) {
  dir.Write("victim/Evil.slt", "evil model");
  const std::vector<std::string> files = {
      Um("..\\victim\\SLTFiles\\Evil_TD_002.slt"), Um("SLTFiles") + "/../../victim\\SLTFiles\\Evil_TD_001.slt",
      dir.Win("victim\\SLTFiles\\Evil_TD_001.slt"), dir.Win("Dune\\SLTFiles\\Evil_TD_001.slt")};
  dir.Write("Dune/Evil.slt", "evil model");
  std::filesystem::create_directories(dir.Native("victim/elsewhere"));
  std::filesystem::create_directory_symlink(dir.Native("victim/elsewhere"), dir.Native("Dune/SLTFiles"));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    messages.messages.clear();
    Check({file});
    EXPECT_FALSE(dir.Exists("victim/SLTFiles"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Native("victim/elsewhere")));
    EXPECT_EQ(s.StatusMessage, "Error - 1 error(s) found.");
    ASSERT_EQ(messages.Texts(),
              std::vector<std::string>{"FileSet_1=" + file + " in [ResourceFiles] of " + s.INIfileFull +
                                       " leads outside " + Um("SLTFiles") + ".  Please verify your SLT files."});
    EXPECT_EQ(messages.messages.front().icon, MsgIcon::Critical);
    EXPECT_NE(Log().find("Outside UserModels --> "), std::string::npos);
  }
}

TEST_F(FileCheckerTest, ALaterRequestForTheSameModelGoesLastAndKeepsTheHighestNumber) {
  Check({Um("SLTFiles\\Tree_TD_004.slt"), Um("SLTFiles\\Rock_TD_001.slt"), Um("SLTFiles\\Tree_TD_002.slt")});
  const std::string log = Log();
  const size_t rock = log.find("Creating 001 copies -> " + LowerUm("rock.slt"));
  const size_t tree = log.find("Creating 004 copies -> " + LowerUm("tree.slt"));
  ASSERT_NE(rock, std::string::npos) << log;
  ASSERT_NE(tree, std::string::npos) << log;
  EXPECT_LT(rock, tree);
  EXPECT_TRUE(dir.Exists("UM/SLTFiles/Tree_TD_004.slt"));
  EXPECT_EQ(s.StatusMessage, "Success!!  No errors found.");
}

TEST_F(FileCheckerTest, AFailedCopyMarksItsLineAndEveryLaterOne) {
  platform::SetFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Copy && path.find("_TD_002") != std::string::npos ? 70 : 0;
  });
  Check({Um("SLTFiles\\Tree_TD_003.slt")});
  const std::string folder = LowerUm("") + "SLTFiles\\tree_TD_";
  EXPECT_EQ(Log(),
            Section({"Need to create ------> " + Um("SLTFiles\\Tree_TD_003.slt"), kDash,
                     "Creating missing duplicate SLT files", kDash, "Creating 003 copies -> " + LowerUm("tree.slt"),
                     "Creating ------------> " + folder + "001.slt",
                     "Creating ------------> " + folder + "002.slt - Error 70",
                     "Creating ------------> " + folder + "003.slt - Error 70",
                     "Err creating --------> " + LowerUm("tree.slt") + " (*Error*)"},
                    "Error - 1 error(s) found."));
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_TRUE(dir.Exists("UM/SLTFiles/Tree_TD_003.slt"));
  EXPECT_FALSE(dir.Exists("UM/SLTFiles/Tree_TD_002.slt"));
}

TEST_F(FileCheckerTest, ACopyThatCannotBeNumberedIsAnError) {
  // tree_TD_000 asks for no copy at all; Tree.slt in SLTFiles has no copy number.
  for (const char* missing : {"SLTFiles\\Tree_TD_000.slt", "SLTFiles\\Tree.slt"}) {
    dir.Write("Dune/Dune_Changes.txt", "");
    s.ProcessingError = false;
    Check({Um(missing)});
    EXPECT_EQ(s.StatusMessage, "Error - 1 error(s) found.") << missing;
    EXPECT_NE(Log().find("Err creating --------> " + LowerUm("tree.slt") + " (*Error*)"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("%N"), std::string::npos);
  }
}

// An ordinary count is followed whole: each FileSet it counts that the INI file lacks is a
// missing file of its own.
TEST_F(FileCheckerTest, EachFileSetMissingInsideTheCountIsAnError) {
  ini.Set("ResourceFiles", "FileSet_1", "Dune.tdf");
  ini.Set("ResourceFiles", "FileSet_2", Um("Rock.slt"));
  ini.Set("ResourceFiles", "FileSet_4", Um("Tree.slt"));
  ini.Set("ResourceFiles", "TotalFileSets", "6");
  Run();
  const std::string missing = "Not found ----------->  (*Error*)";
  EXPECT_EQ(s.StatusMessage, "Error - 3 error(s) found.");
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_EQ(Log(), Section({"OK ------------------> Dune.tdf", "OK ------------------> " + Um("Rock.slt"), missing,
                            "OK ------------------> " + Um("Tree.slt"), missing, missing},
                           "Error - 3 error(s) found."));
}

// A count past kWholeCountLimit ends at the last FileSet of the INI file, reported once in the
// log, instead of looking up (and logging) each of up to 2147483647 file sets; also at the
// largest count, where a 32-bit loop counter would overflow.
TEST_F(FileCheckerTest, AHugeCountPastTheLastFileSetEndsThere) {
  for (const std::string& total : {std::to_string(kWholeCountLimit + 1), std::string("2147483647")}) {
    SCOPED_TRACE(total);
    ini.Set("ResourceFiles", "FileSet_1", "Dune.tdf");
    ini.Set("ResourceFiles", "FileSet_2", Um("Rock.slt"));
    ini.Set("ResourceFiles", "TotalFileSets", total);
    dir.Write("Dune/Dune_Changes.txt", "");
    s.ProcessingError = false;
    Run();
    EXPECT_EQ(s.StatusMessage, "Error - 1 error(s) found.");
    EXPECT_EQ(Log(), Section({"OK ------------------> Dune.tdf", "OK ------------------> " + Um("Rock.slt"),
                              "TotalFileSets=" + total + " in " + s.INIfileFull +
                                  " counts more entries than the file holds (the last is FileSet_2). (*Error*)"},
                             "Error - 1 error(s) found."));
    EXPECT_TRUE(messages.messages.empty()) << ::testing::PrintToString(messages.Texts());
  }
}

TEST_F(FileCheckerTest, AnUnexpectedFailureIsShownAndClosesTheSection) {
  ini.Set("ResourceFiles", "TotalFileSets", "1E12");
  Run();
  const std::string text = "Error while verifying SLT files. \nOverflow ( 6)";
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{text});
  EXPECT_FALSE(messages.messages[0].title.has_value());
  EXPECT_EQ(s.StatusMessage, text);
  EXPECT_TRUE(s.ProcessingError);
  EXPECT_EQ(Log(), Section({}, text));
  EXPECT_FALSE(LogSectionOpen(s));
}

TEST(InternalFiles, HoldsTheGamesFilesInTheirOrder) {
  LoadInternalFiles();
  LoadInternalFiles();  // loading again does not double the list
  const auto& list = InternalFiles();
  ASSERT_EQ(list.size(), 126u);
  int wav = 0, slt = 0, cub = 0;
  for (const auto& name : list) {
    const std::string ext = UCase(name.substr(name.size() - 3));
    wav += ext == "WAV";
    slt += ext == "SLT";
    cub += ext == "CUB";
  }
  EXPECT_EQ(wav, 91);
  EXPECT_EQ(slt, 21);
  EXPECT_EQ(cub, 14);
  EXPECT_EQ(list.front(), "airplane01.wav");
  EXPECT_EQ(list[90], "zepplin.wav");
  EXPECT_EQ(list[91], "truckpodium.slt");
  EXPECT_EQ(list[111], "sphere.slt");
  EXPECT_EQ(list.back(), "wind01.cub");
}

TEST(InternalFiles, AreRecognisedByFileNameWithoutRegardToCase) {
  LoadInternalFiles();
  const std::pair<const char*, bool> cases[] = {
      {"StartGate.slt", true}, {"C:\\Game\\Models\\STARTGATE.SLT", true},
      {"fall03.wav", true},    {"Z:\\x\\Terra09.CUB", true},
      {"StartGate", false},    {"StartGate.slt.bak", false},
      {"Terra02.cub", false},  {"", false},
  };
  for (const auto& [path, internal] : cases) EXPECT_EQ(IsInternalFile(path), internal) << path;
}

TEST(DuplicateSLTs, NamesFollowTheTemplate) {
  EXPECT_EQ(DuplicateSLTName("C:\\UM\\Tree.SLT", 1), "SLTFiles\\Tree_TD_001.slt");
  EXPECT_EQ(DuplicateSLTName("c:\\um\\tree.slt", 12), "SLTFiles\\tree_TD_012.slt");
  EXPECT_EQ(DuplicateSLTName("c:\\um\\tree.slt", 999), "SLTFiles\\tree_TD_999.slt");
  EXPECT_EQ(DuplicateSLTName("c:\\um\\tree.slt", 1000), "SLTFiles\\tree_TD_1000.slt");
}

TEST(DuplicateSLTs, CreatesTheFolderAndOnlyTheMissingCopies) {
  TempDir dir;
  dir.Write("UM/Rock.slt", "rock");
  AppState s;
  s.GenerateLogFile = false;
  EXPECT_EQ(CreateDuplicateSLTs(s, dir.Win("UM\\Rock.slt"), "002"), 0);
  EXPECT_EQ(dir.Read("UM/SLTFiles/Rock_TD_001.slt"), "rock");
  EXPECT_EQ(dir.Read("UM/SLTFiles/Rock_TD_002.slt"), "rock");
  dir.Write("UM/SLTFiles/Rock_TD_001.slt", "edited");
  EXPECT_EQ(CreateDuplicateSLTs(s, dir.Win("UM\\Rock.slt"), "3"), 0);
  EXPECT_EQ(dir.Read("UM/SLTFiles/Rock_TD_001.slt"), "edited");
  EXPECT_EQ(dir.Read("UM/SLTFiles/Rock_TD_003.slt"), "rock");
  for (const char* bad : {"", "abc", "0", "-2"})
    EXPECT_EQ(CreateDuplicateSLTs(s, dir.Win("UM\\Rock.slt"), bad), 1) << bad;
  EXPECT_EQ(CreateDuplicateSLTs(s, dir.Win("UM\\Missing.slt"), "2"), 2);
}

}  // namespace
