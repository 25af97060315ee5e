// SPDX-License-Identifier: GPL-3.0-or-later
// The second step of a run: the scene options written into the header, the static sounds and
// StaticModels appended.
#include "processing/ScnHeader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "checker/ChangeLog.h"
#include "controls/Main.h"
#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "processing/ScnHeaderFile.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

using Strings = std::vector<std::string>;

class ScnHeaderRun : public ::testing::Test {
 protected:
  void Open(ProjectFixture& p) {
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    s.messages.messages.clear();
  }
  void Run() {
    CreateSCNheaderFile(s.state, s.Main());
    ASSERT_FALSE(s.state.ProcessingError);
    ProcessSCNheader(s.state, s.Main());
  }
  std::string Get(const char* section, const char* key) {
    return GetINIString(section, key, s.state.TempSCNheaderFull);
  }
  std::string Header() { return platform::ReadFile(s.state.TempSCNheaderFull); }
  std::string Log() { return platform::ReadFile(s.state.ChangeLogFull); }

  TempDir dir;
  ProgramSession s{dir};
};

TEST_F(ScnHeaderRun, AGreyCubeBoxStillWritesTheCubeAndAGreyCrowdBoxWritesNothing) {
  ProjectFixture p(dir);
  Open(p);
  s.Main().SetValue(ctl::Main::chkAddCubeFile, 2);
  s.Main().SetText(ctl::Main::comboCubeFile, "Grey.cub");
  s.Main().Declare(ctl::Main::chkEnableCrowdSounds).value = 2;
  Run();
  EXPECT_FALSE(s.state.ProcessingError);
  EXPECT_EQ(Get("Environment", "CubeFile"), "Grey.cub");
  EXPECT_EQ(Get("Sounds", "CrowdPresent"), "T") << "left as the SCN file has it";
  EXPECT_EQ(Log().find("CrowdPresent="), std::string::npos);
  EXPECT_NE(Log().find("Cube File Update ----> Grey.cub\r\n"), std::string::npos);
}

TEST_F(ScnHeaderRun, ColoursAreWrittenAsTheBoxesHoldThem) {
  ProjectFixture p(dir);
  Open(p);
  s.Main().SetValue(ctl::Main::chkModifyAmbientColor, 1);
  s.Main().SetText(ctl::Main::mskAmbientColor, "128");
  s.Main().SetValue(ctl::Main::chkModifySunColor, 1);
  s.Main().Declare(ctl::Main::mskSunColorRGB_Green).text = "";  // an emptied box is written empty
  s.Main().SetValue(ctl::Main::chkModifyFogColor, 1);
  s.Main().Declare(ctl::Main::mskColorRGB_Blue).text = "007";
  Run();
  EXPECT_EQ(Get("Light1", "ColorRGB"), "128,128,128");
  EXPECT_EQ(Get("Light2", "ColorRGB"), "255,,200");
  EXPECT_EQ(Get("Fog", "ColorRGB"), "180,190,007");
  const std::string log = Log();
  EXPECT_NE(log.find("Modified Fog Color --> ColorRGB=180,190,007\r\n"
                     "Modified Ambient ----> ColorRGB=128,128,128\r\n"
                     "Modified Sun Color --> ColorRGB=255,,200\r\n"),
            std::string::npos)
      << log;
}

TEST_F(ScnHeaderRun, StaticSoundsOfTheSoundFileComeBeforeStaticModels) {
  ProjectFixture p(dir);
  p.StaticSound(1, "crowd1").StaticSound(2, "Wind01");
  Open(p);
  Run();
  EXPECT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
  EXPECT_EQ(Get("Sounds", "NumStaticSounds"), "2");
  const std::string h = Header();
  const size_t sounds = h.find("[Sounds]"), one = h.find("[StaticSound1]"), two = h.find("[StaticSound2]"),
               models = h.find("[StaticModels]\r\nNumberOfStaticModels=3\r\n");
  ASSERT_NE(models, std::string::npos);
  EXPECT_TRUE(sounds < one && one < two && two < models) << h;
  EXPECT_NE(Log().find("Sound update --------> Adding StaticSound1\r\nSound update --------> Adding StaticSound2\r\n"),
            std::string::npos);
}

TEST_F(ScnHeaderRun, BothStaticModelsSectionsOfOneNameAreKept) {
  ProjectFixture p(dir);
  Open(p);
  platform::AppendFile(s.state.SCNfileFull, "[StaticModels]\r\nLayers=4\r\n");
  Run();
  EXPECT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
  EXPECT_NE(Header().find("[StaticModels]\r\nNumberOfStaticModels=3\r\n[StaticModels]\r\nLayers=4\r\n"),
            std::string::npos)
      << Header();
  EXPECT_EQ(Get("StaticModels", "NumberOfStaticModels"), "3");
}

TEST_F(ScnHeaderRun, WithoutASoundFileTheHeaderHasNoStaticSoundCount) {
  ProjectFixture p(dir);
  ASSERT_EQ(p.ScnDoc().Get("Sounds", "NumStaticSounds"), "0");
  Open(p);
  ASSERT_FALSE(platform::FileExists(s.state.SoundINIfull));
  Run();
  EXPECT_FALSE(s.state.ProcessingError);
  EXPECT_EQ(Header().find("NumStaticSounds"), std::string::npos);
}

TEST_F(ScnHeaderRun, AMissingStaticSoundSectionIsAnError) {
  ProjectFixture p(dir);
  p.StaticSound(1, "crowd1");
  Open(p);
  WriteINIString("Sounds", "NumStaticSounds", "3", s.state.SoundINIfull);
  Run();
  const std::string error = "Error in ProcessSCNheader.  NumStaticSounds=3 in " + s.state.SoundINIfull +
                            " counts more sections than the file holds (the last is [StaticSound1]).";
  EXPECT_EQ(s.Texts(), Strings{error});
  EXPECT_TRUE(s.state.ProcessingError);
  EXPECT_EQ(Header().find("[StaticModels]"), std::string::npos) << "nothing after the failure";
  EXPECT_NE(Log().find("Adding StaticSound1\r\n\r\n" + error + "\r\n"), std::string::npos) << Log();
}

// A NUL byte in the Sound INI file would cut the value it is in when the sounds are copied into
// the scene: the step fails, naming the file and the line.
TEST_F(ScnHeaderRun, ANulByteInTheSoundFileFailsTheStep) {
  ProjectFixture p(dir);
  p.StaticSound(1, "crowd1");
  Open(p);
  std::string sound = platform::ReadFile(s.state.SoundINIfull);
  const size_t at = sound.find("crowd1");
  ASSERT_NE(at, std::string::npos);
  sound.insert(at + 3, 1, '\0');
  platform::WriteFileAtomic(s.state.SoundINIfull, sound);
  const auto line = 1 + std::count(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  Run();
  EXPECT_EQ(s.Texts(), Strings{"Error in ProcessSCNheader.  Cannot read " + s.state.SoundINIfull + ": line " +
                               std::to_string(line) + " holds a NUL byte."});
  EXPECT_TRUE(s.state.ProcessingError);
  EXPECT_EQ(Header().find("[StaticSound1]"), std::string::npos);
}

TEST_F(ScnHeaderRun, AStaticSoundMissingBetweenTwoIsAnError) {
  ProjectFixture p(dir);
  p.StaticSound(1, "crowd1");
  Open(p);
  WriteINIString("Sounds", "NumStaticSounds", "3", s.state.SoundINIfull);
  WriteINIString("StaticSound3", "SoundResourceFile", "horn", s.state.SoundINIfull);
  Run();
  const std::string error = "Error in ProcessSCNheader.  Cannot append StaticSound sections to TempSCNheaderFull.";
  EXPECT_EQ(s.Texts(), Strings{error});
  EXPECT_TRUE(s.state.ProcessingError);
  EXPECT_NE(Log().find("Adding StaticSound1\r\nSound update --------> Adding StaticSound2\r\n"
                       "Sound update --------> Adding StaticSound3\r\n\r\n" +
                       error + "\r\n"),
            std::string::npos)
      << Log();
}

TEST_F(ScnHeaderRun, ASunTooFarForNumbersIsAnUnexpectedError) {
  ProjectFixture p(dir);
  Open(p);
  s.Main().SetValue(ctl::Main::chkModifySunLocation, 1);
  s.Main().Declare(ctl::Main::mskHeading).text = "1e999";
  s.Main().SetValue(ctl::Main::chkModifyFogColor, 1);
  Run();
  EXPECT_EQ(s.Texts(), Strings{"Unexpected error in ProcessSCNheader \n\n 6 - Overflow"});
  EXPECT_EQ(Header().find("[StaticModels]"), std::string::npos);
  EXPECT_NE(Header().find("ColorRGB=180,190,200"), std::string::npos) << "the fog after it was not written";
}

}  // namespace
