// SPDX-License-Identifier: GPL-3.0-or-later
// The Process button from the checks before a run to the hand-off, through the real windows'
// handlers: what stops a run before it starts, what a failing step leaves behind, and that the
// project's files are never lost or half written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "controls/Main.h"
#include "platform/Faults.h"
#include "platform/FileSystem.h"
#include "platform/ScratchFiles.h"
#include "processing/TextureJob.h"
#include "project/ReadOnlyFiles.h"
#include "runtime/Conversions.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

namespace fs = std::filesystem;

const char* const kTempFiles[] = {"xyz123abc987def654.ini",       "xyz123abc987def654.scn",
                                  "xyz123abc987def654Header.scn", "xyz123abc987def654Models.scn",
                                  "xyz123abc987def654Temp.txt",   "xyz123abc987def654ModelSections.txt"};

// Every file of a folder with its bytes and modification time, to prove nothing was written.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const std::string& folder) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = {std::string(std::istreambuf_iterator<char>(in), {}),
                                         fs::last_write_time(e.path())};
  }
  return out;
}

bool ReadOnly(const std::string& win) {
  return (platform::GetAttr(win) & platform::kAttrReadOnly) != 0;
}

int TempFilesLeft(const ProjectFixture& p) {
  int n = 0;
  for (const char* t : kTempFiles) n += fs::exists(p.FolderNative() + "/" + t) ? 1 : 0;
  return n;
}

// A project that exercises every step: SLT models shared, sounds, a custom sky cube.
ProjectFixture& RichProject(ProjectFixture& p) {
  p.Models(5, "Rock.slt,Tree.slt,Rock.slt,Hay.x,rock.SLT").StaticSound(1, "crowd1").StaticSound(2, "Wind01");
  p.ModelSound(1, "engine1").ModelSound(4, "Engine1");
  p.Scn("Environment", "CubeFile", "Dune.cub");
  return p;
}

void EveryOption(ValueFormView& m) {
  m.SetValue(ctl::Main::chkAddStartGate, 1);
  m.SetValue(ctl::Main::chkAdd30secMan, 1);
  m.SetValue(ctl::Main::chkModifyFogColor, 1);
  m.SetText(ctl::Main::mskColorRGB_Red, "10");
  m.SetValue(ctl::Main::chkModifyAmbientColor, 1);
  m.SetText(ctl::Main::mskAmbientColor, "77");
  m.SetValue(ctl::Main::chkModifySunColor, 1);
  m.SetText(ctl::Main::mskSunColorRGB_Blue, "99");
  m.SetValue(ctl::Main::chkModifySunLocation, 1);
  m.SetText(ctl::Main::mskHeading, "123.4");
  m.SetText(ctl::Main::mskPitch, "12.5");
  m.SetValue(ctl::Main::chkEnableCrowdSounds, 0);
  m.SetValue(ctl::Main::chkProcessTextures, 0);
}

TEST(ProcessDriver, AnOutdoorTrackWithoutSkyCubeIsNotProcessed) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir);
  p.ScnRemove("Environment", "CubeFile");
  ASSERT_TRUE(s.Open(p.Write()));
  const auto before = Snapshot(p.FolderNative());
  s.messages.messages.clear();
  s.Process();
  ASSERT_EQ(s.Texts(), std::vector<std::string>{"Please enter a Cube file"});
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(s.messages.messages[0].title, std::optional<std::string>("Velloran Project Manager"));
  EXPECT_EQ(Snapshot(p.FolderNative()), before);
  EXPECT_TRUE(s.Main().Enabled(ctl::Main::btnProcess)) << "the project stays open";
}

TEST(ProcessDriver, ATickedOptionsBoxWithoutANumberStopsTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* option;
    const char* box;
    const char* text;
    const char* message;
  } cases[] = {
      {ctl::Main::chkModifyFogColor, ctl::Main::mskColorRGB_Blue, "", "Please enter a number in the Fog blue box."},
      {ctl::Main::chkModifySunColor, ctl::Main::mskSunColorRGB_Green, "",
       "Please enter a number in the Sun green box."},
      {ctl::Main::chkModifySunLocation, ctl::Main::mskHeading, "", "Please enter a number in the Heading box."},
      {ctl::Main::chkModifySunLocation, ctl::Main::mskPitch, "-", "Please enter a number in the Pitch box."},
      {ctl::Main::chkModifySunLocation, ctl::Main::mskPitch, "1.2.3", "Please enter a number in the Pitch box."},
      {ctl::Main::chkModifyAmbientColor, ctl::Main::mskAmbientColor, "",
       "Please enter a number in the Ambient color box."},
      {ctl::Main::chkModifySunLocation, ctl::Main::mskHeading, "1\r\n2", "Please enter a number in the Heading box."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.text + "\"");
    TempDir dir;
    ProgramSession s(dir, {"RunFileChecker=0"});
    ProjectFixture p(dir);
    ASSERT_TRUE(s.Open(p.Write()));
    const auto before = Snapshot(p.FolderNative());
    s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
    s.Main().SetValue(ctl::Main::chkUpdatePRJfile, 1);
    s.Main().SetValue(c.option, 1);
    s.Main().SetText(c.box, c.text);
    s.messages.messages.clear();
    s.Process();
    ASSERT_EQ(s.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(Snapshot(p.FolderNative()), before);
    // Greyed, the option writes nothing, so its box is not looked at.
    s.Main().SetValue(c.option, 2);
    s.Process();
    EXPECT_EQ(s.Texts().back(), "VPM Processing Complete!");
  }
}

TEST(ProcessDriver, ASupercrossTrackNeedsASkyCubeOnlyWhenOneIsAdded) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir, "Arena");
  p.Event("SUPERCROSS").ScnRemove("Environment", "CubeFile");
  ASSERT_TRUE(s.Open(p.Write()));
  s.Main().SetValue(ctl::Main::chkAddCubeFile, 2);  // greyed counts as ticked here
  s.Process();
  EXPECT_EQ(s.Texts().back(), "Please enter a Cube file");
  s.Main().SetValue(ctl::Main::chkAddCubeFile, 0);
  s.Main().SetText(ctl::Main::comboCubeFile, "");
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  EXPECT_EQ(s.Texts().back(), "VPM Processing Complete!");
}

TEST(ProcessDriver, FilesChangedSinceOpeningStopTheRun) {
  struct Case {
    const char* touched;
    const char* message;
  } cases[] = {{".ini",
                "Your INI file has been updated since the project was opened.  Please use the Browse button to reload "
                "your project."},
               {".scn",
                "Your SCN file has been updated since the project was opened.  Please use the Browse button to reload "
                "your project."}};
  for (const Case& c : cases) {
    TempDir dir;
    ProgramSession s(dir, {"RunFileChecker=0"});
    ProjectFixture p(dir);
    ASSERT_TRUE(s.Open(p.Write()));
    fs::last_write_time(p.Native(c.touched), fs::last_write_time(p.Native(c.touched)) + std::chrono::seconds(5));
    const auto before = Snapshot(p.FolderNative());
    s.messages.messages.clear();
    s.Process();
    ASSERT_EQ(s.Texts(), std::vector<std::string>{c.message}) << c.touched;
    EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(Snapshot(p.FolderNative()), before) << c.touched;
  }
}

TEST(ProcessDriver, NumberedCopiesInUserModelsEndTheProgram) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  dir.Write("Editor/UserModels/Bike_TD_1.slt", "");
  s.Process();
  EXPECT_EQ(s.Texts().back(), "Error - There were  1 '*_TD_*.slt' files found in your UserModels folder.");
  EXPECT_TRUE(s.host.ShuttingDown());
  EXPECT_EQ(TempFilesLeft(p), 0) << "nothing was processed";
}

TEST(ProcessDriver, WhatAnEarlierRunLeftIsRemovedFirst) {
  TempDir dir;
  ProgramSession s(dir, {"DeleteTempFiles=0", "DeleteTempObjects=0", "RunFileChecker=0"});
  ProjectFixture p(dir);
  const std::string prj = p.Write();
  dir.Write("Dune/xyz123abc987def654ModelSections.txt", "[Model9]\r\nSLT=Stale.slt\r\n");
  dir.Write("Dune/xyz123abc987def654Models.scn", "[Model7]\r\nSLT=Stale.slt\r\n");
  dir.Write("Dune/Dune_ObjectTGA/old.tga", "x");
  for (const char* t : {"xyz123abc987def654ModelSections.txt", "xyz123abc987def654Models.scn"})
    platform::SetAttr(p.FolderWin() + "\\" + t, kAttrReadOnlyArchive);
  ASSERT_TRUE(s.Open(prj));
  s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
  s.Process();
  ASSERT_EQ(s.Texts().back(), "VPM Processing Complete!");
  EXPECT_EQ(TempFilesLeft(p), 6) << "DeleteTempFiles is off: this run's files stay";
  EXPECT_EQ(dir.Read("Dune/xyz123abc987def654ModelSections.txt"),
            "[Model1]\r\nSLT=SLTFiles\\Rock_TD_001.slt\r\n[Model2]\r\nSLT=SLTFiles\\Tree_TD_001.slt\r\n");
  EXPECT_EQ(dir.Read("Dune/xyz123abc987def654Models.scn").find("Stale"), std::string::npos);
  EXPECT_FALSE(dir.Exists("Dune/Dune_ObjectTGA/old.tga"));
}

TEST(ProcessDriver, AFailingStepStopsTheRunAndLeavesTheProjectAsItWas) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir);
  RichProject(p);
  const std::string prj = p.Write();
  platform::SetAttr(p.Win(".scn"), kAttrReadOnlyArchive);
  ASSERT_TRUE(s.Open(prj));
  const std::string ini = p.Read(".ini"), scn = p.Read(".scn");
  EveryOption(s.Main());
  // No box holds a line break, and the INI engine refuses to write one: the sky cube's write
  // fails (a number box with one is refused before the run).
  s.Main().SetValue(ctl::Main::chkAddCubeFile, 1);
  s.Main().Declare(ctl::Main::comboCubeFile).text = "Dune\r\n.cub";
  s.messages.messages.clear();
  s.Process();

  const std::string error = "Error in ProcessSCNheader.  Cannot update CubeFile in TempSCNheaderFull.";
  ASSERT_EQ(s.Texts(), std::vector<std::string>{error}) << "no completion report follows";
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(p.Read(".ini"), ini);
  EXPECT_EQ(p.Read(".scn"), scn);
  EXPECT_TRUE(ReadOnly(p.Win(".scn"))) << "the SCN file's attribute is restored from its box";
  EXPECT_EQ(TempFilesLeft(p), 0) << "DeleteTempFiles is on";
  const std::string log = p.Read("_Changes.txt");
  const std::string section =
      "Looking for SCN file updates...\r\n\r\n"
      "Animation Update ----> 30sec Man Added\r\n"
      "Animation Update ----> Start Gate Added\r\n"
      "\r\n" +
      error + "\r\n" + std::string(70, '=') + "\r\n";
  EXPECT_NE(log.find(section), std::string::npos) << log;
  EXPECT_EQ(log.find("Searching for SLT files..."), std::string::npos) << "later steps did not run";
  EXPECT_EQ(s.state.ProcessingError, true);
  EXPECT_TRUE(s.Main().Enabled(ctl::Main::btnProcess)) << "no completion: the project stays open";
}

TEST(ProcessDriver, TexturesTickedWithoutMakeCmpEndAtTheTextureStep) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  ASSERT_EQ(s.Main().Value(ctl::Main::chkProcessTextures), 1);
  const std::string scn = p.Read(".scn");
  s.messages.messages.clear();
  s.Process();
  ASSERT_EQ(s.Texts(), (std::vector<std::string>{kMakeCmpMissing}));
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::Critical);
  EXPECT_NE(p.Read(".scn"), scn) << "the SCN and INI work was done before the texture step";
  const std::string log = p.Read("_Changes.txt");
  EXPECT_NE(log.find("\r\n\r\n\r\n" + std::string(kMakeCmpMissing) + "\r\n"), std::string::npos) << log;
  EXPECT_EQ(std::count(s.host.loaded.begin(), s.host.loaded.end(), forms::kRunMakeCmp), 0)
      << "the runner never started";
  EXPECT_TRUE(s.Main().Enabled(forms::kMain));
  EXPECT_TRUE(s.logsShown.empty()) << "no completion report follows a failed preparation";
}

TEST(ProcessDriver, ProcessingTwiceGivesTheSameFiles) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir);
  RichProject(p);
  const std::string prj = p.Write();
  std::string scn[2], ini[2], log[2];
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(s.Open(prj)) << run;
    EveryOption(s.Main());
    s.Process();
    ASSERT_EQ(s.Texts().back(), "VPM Processing Complete!") << run;
    scn[run] = p.Read(".scn");
    ini[run] = p.Read(".ini");
    log[run] = p.Read("_Changes.txt");
  }
  EXPECT_EQ(scn[1], scn[0]);
  EXPECT_EQ(ini[1], ini[0]);
  EXPECT_EQ(log[1], log[0]);
  EXPECT_NE(scn[0].find("[Model5]\r\nSLT=SLTFiles\\rock_TD_003.slt\r\n"), std::string::npos) << scn[0];
}

TEST(ProcessDriver, ReadOnlyProjectFilesAreProcessedAndStayReadOnly) {
  for (bool readOnly : {true, false}) {
    TempDir dir;
    ProgramSession s(dir, {"RunFileChecker=0"});
    ProjectFixture p(dir);
    const std::string prj = p.Write();
    if (readOnly) {
      platform::SetAttr(p.Win(".ini"), kAttrReadOnlyArchive);
      platform::SetAttr(p.Win(".scn"), kAttrReadOnlyArchive);
    }
    ASSERT_TRUE(s.Open(prj));
    EXPECT_EQ(s.Main().Value(ctl::Main::chkINIfileReadOnly), readOnly ? 1 : 0);
    EXPECT_EQ(s.Main().Value(ctl::Main::chkSCNfileReadOnly), readOnly ? 1 : 0);
    const std::string scn = p.Read(".scn");
    s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
    s.Main().SetValue(ctl::Main::chkAddStartGate, 1);
    s.Process();
    ASSERT_EQ(s.Texts().back(), "VPM Processing Complete!");
    EXPECT_NE(p.Read(".scn"), scn);
    EXPECT_NE(p.Read(".ini").find("FileSet_8="), std::string::npos);
    EXPECT_EQ(ReadOnly(p.Win(".ini")), readOnly);
    EXPECT_EQ(ReadOnly(p.Win(".scn")), readOnly);
  }
}

// The replacement fails midway (a copy refused by the disk): every project file is either wholly
// old or wholly new, never a mixture, never gone; the read-only attributes still follow the boxes.
TEST(ProcessDriver, AReplacementFailingMidwayLeavesEachFileWhole) {
  struct Case {
    const char* failing;  // the project file whose copy fails
    bool iniNew, scnNew;
  } cases[] = {{".scn", true, false}, {".ini", false, false}};
  for (const Case& c : cases) {
    TempDir dir;
    ProgramSession s(dir, {"RunFileChecker=0"});
    ProjectFixture p(dir);
    RichProject(p);
    const std::string prj = p.Write();
    platform::SetAttr(p.Win(".ini"), kAttrReadOnlyArchive);
    ASSERT_TRUE(s.Open(prj));
    const std::string ini = p.Read(".ini"), scn = p.Read(".scn");
    EveryOption(s.Main());
    const std::string failing = p.Win(c.failing);
    platform::SetFaultHook([&](platform::FileOp op, const std::string& path) {
      return op == platform::FileOp::Copy && path == failing ? 61 : 0;
    });
    s.Process();
    platform::SetFaultHook(nullptr);

    ASSERT_EQ(s.Texts().back(), "Unexpected error in ReplaceSCNandINIfiles \n\n 61 - Disk full") << c.failing;
    EXPECT_EQ(p.Read(".ini") == ini, !c.iniNew) << c.failing;
    EXPECT_EQ(p.Read(".scn") == scn, !c.scnNew) << c.failing;
    if (c.iniNew) {
      EXPECT_EQ(p.Read(".ini"), dir.Read("Dune/xyz123abc987def654.ini")) << "wholly new";
    }
    EXPECT_TRUE(ReadOnly(p.Win(".ini"))) << c.failing;
    EXPECT_EQ(TempFilesLeft(p), 6) << "after a failure inside the replacement the temporary files stay";
    for (const auto& e : fs::directory_iterator(p.FolderNative()))
      EXPECT_EQ(e.path().filename().string().rfind(".vpm-tmp", 0), std::string::npos) << "no half-written file";
    const std::string log = p.Read("_Changes.txt");
    EXPECT_NE(log.find("Unexpected error in ReplaceSCNandINIfiles \n\n 61 - Disk full\r\n" + std::string(70, '=')),
              std::string::npos)
        << log;
  }
}

// Only what must survive a crash is flushed to disk: the SCN and INI files, never the working
// files the run makes them from (in whatever letter case they are named).
TEST(ProcessDriver, OnlyTheProjectFilesAreFlushedToDisk) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0", "DeleteTempFiles=0"});
  ProjectFixture p(dir);
  RichProject(p);
  ASSERT_TRUE(s.Open(p.Write()));
  EveryOption(s.Main());
  s.Process();
  ASSERT_EQ(s.Texts().back(), "VPM Processing Complete!");
  ASSERT_EQ(TempFilesLeft(p), 6) << "kept as the setting asks";
  for (const char* temp : kTempFiles) {
    EXPECT_FALSE(platform::FlushesToDisk(dir.Win(std::string("Dune/") + temp), true)) << temp;
    EXPECT_FALSE(platform::FlushesToDisk(dir.Win("Dune/" + UCase(temp)), true)) << temp;
  }
  for (const char* file : {".scn", ".ini", "_Changes.txt", ".prj"})
    EXPECT_TRUE(platform::FlushesToDisk(p.Win(file), true));
  EXPECT_FALSE(platform::FlushesToDisk(p.Win(".scn"), false)) << "a write that asks for no flush gets none";
}

TEST(ProcessDriver, AProjectFileGoneBeforeTheRunIsReportedByTheFirstStep) {
  TempDir dir;
  ProgramSession s(dir, {"RunFileChecker=0"});
  ProjectFixture p(dir);
  ASSERT_TRUE(s.Open(p.Write()));
  fs::remove(p.Native(".scn"));
  s.messages.messages.clear();
  s.Process();
  ASSERT_EQ(s.Texts().size(), 2u) << ::testing::PrintToString(s.Texts());
  EXPECT_EQ(s.Texts()[0], "Unexpected error in CheckForUpdatedFiles: File not found ( 53)");
  EXPECT_EQ(s.messages.messages[0].icon, MsgIcon::None);
  EXPECT_EQ(s.Texts()[1], "Unexpected error in CreateSCNheaderFile \n\n 53 - File not found");
  EXPECT_FALSE(fs::exists(p.Native(".scn"))) << "nothing is made up in its place";
}

TEST(ProcessDriver, ASoundCountThatIsNoNumberStopsTheRunAndKeepsTheSounds) {
  for (const char* count : {"abc", "-1", "\" six\""}) {
    SCOPED_TRACE(count);
    TempDir dir;
    ProgramSession s(dir, {"RunFileChecker=0"});
    ProjectFixture p(dir);
    p.Models(2, "Rock.slt,Hay.x").StaticSound(1, "crowd1").StaticSound(2, "Wind01");
    ASSERT_TRUE(s.Open(p.Write()));
    s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
    const std::string soundIni = p.Native("_Sound.ini");
    std::string text = p.Read("_Sound.ini");
    const std::string key = "NumStaticSounds=2";
    ASSERT_NE(text.find(key), std::string::npos) << text;
    text.replace(text.find(key), key.size(), std::string("NumStaticSounds=") + count);
    std::ofstream(soundIni, std::ios::binary) << text;
    const auto before = Snapshot(p.FolderNative());
    s.messages.messages.clear();
    s.Process();
    const std::string error = "Error in ProcessSCNheader.  Cannot read NumStaticSounds in " + p.Win("_Sound.ini") + ".";
    EXPECT_EQ(s.Texts(), std::vector<std::string>{error});
    EXPECT_EQ(p.Read(".scn"), before.at(p.Name() + ".scn").first) << "the scene keeps its sounds";
    EXPECT_EQ(p.Read(".ini"), before.at(p.Name() + ".ini").first);
    EXPECT_NE(p.Read("_Changes.txt").find(error), std::string::npos);
  }
}

TEST(ProcessDriver, ASoundFileThatCannotBeReadStopsTheRunAndKeepsTheSounds) {
  enum class Fault { Folder, Denied };
  for (Fault fault : {Fault::Folder, Fault::Denied}) {
    SCOPED_TRACE(fault == Fault::Folder ? "a folder of that name" : "permission denied");
    TempDir dir;
    ProgramSession s(dir, {"RunFileChecker=0"});
    ProjectFixture p(dir);
    p.Models(2, "Rock.slt,Hay.x").StaticSound(1, "crowd1");
    ASSERT_TRUE(s.Open(p.Write()));
    s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
    const std::string soundIni = p.Win("_Sound.ini");
    if (fault == Fault::Folder) {
      fs::remove(p.Native("_Sound.ini"));
      fs::create_directory(p.Native("_Sound.ini"));
    } else {
      platform::SetFaultHook([soundIni](platform::FileOp op, const std::string& path) {
        return op == platform::FileOp::Read && EqualsNoCase(path, soundIni) ? 70 : 0;
      });
    }
    const auto before = Snapshot(p.FolderNative());
    s.messages.messages.clear();
    s.Process();
    platform::SetFaultHook(nullptr);
    const std::string error = "Error in ProcessSCNheader.  Cannot read " + soundIni + ".";
    EXPECT_EQ(s.Texts(), std::vector<std::string>{error});
    EXPECT_EQ(p.Read(".scn"), before.at(p.Name() + ".scn").first) << "the scene keeps its sounds";
    EXPECT_EQ(p.Read(".ini"), before.at(p.Name() + ".ini").first);
    EXPECT_NE(p.Read("_Changes.txt").find(error), std::string::npos);
  }
}

}  // namespace
