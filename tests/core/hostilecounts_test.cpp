// SPDX-License-Identifier: GPL-3.0-or-later
// Counts read from a file that reach far past the sections the file holds (NumStaticSounds,
// NumberOfMaterials, NumberOfStaticModels of 2147483647): each loop over such a count ends at the
// sections that exist, at once, keeps them, and says once that the count was cut.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ini/IniAccess.h"
#include "ini/NumberedSections.h"
#include "platform/FileSystem.h"
#include "processing/ScnAssembly.h"
#include "processing/ScnHeader.h"
#include "processing/ScnHeaderFile.h"
#include "processing/TextureJob.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

using Strings = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// The counts: the largest a count can be, and one large enough that a loop over it shows.
const char* const kHostileCounts[] = {"2147483647", "5000000"};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(NumberedSections, TheLastSectionACountReachesInTheFile) {
  TempDir dir;
  dir.Write("a.ini",
            "[StaticSound1]\r\nx=1\r\n[staticsound3]\r\nx=1\r\n[StaticSound07]\r\nx=1\r\n[StaticSound9x]\r\nx=1\r\n"
            "[StaticSound12]\r\nx=1\r\n[Material - 0]\r\nx=1\r\n");
  const std::string file = dir.Win("a.ini");
  EXPECT_EQ(LastNumberedSection("StaticSound", 1, 2147483647, file), 12);
  EXPECT_EQ(LastNumberedSection("StaticSound", 1, 11, file), 3) << "07 and 9x are not what CStr writes";
  EXPECT_EQ(LastNumberedSection("StaticSound", 4, 11, file), 3) << "none in the range: from - 1";
  EXPECT_EQ(LastNumberedSection("Material - ", 0, 2147483646, file), 0);
  EXPECT_EQ(LastNumberedSection("Model", 1, 5, dir.Win("missing.ini")), 0);
}

// Opening a project whose scene counts far more static sounds than it has, without a Sound INI
// file: the generated file holds the two sounds the scene has, and the cut is said once.
TEST(HostileCounts, OpeningGeneratesTheSoundFileFromTheSectionsThatExist) {
  for (const char* count : kHostileCounts) {
    SCOPED_TRACE(count);
    TempDir dir;
    ProjectFixture p(dir);
    p.StaticSound(1, "crowd1").StaticSound(2, "horn").Scn("Sounds", "NumStaticSounds", count);
    ProgramSession s(dir);
    const auto start = Clock::now();
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    EXPECT_LT(SecondsSince(start), 1.0);
    const Strings texts = s.Texts();
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[1], CountCutText("NumStaticSounds", count, s.state.SCNfileFull, "StaticSound2") +
                            "  Only the sections there are go into the Sound INI file.");
    const std::string sound = p.Read("_Sound.ini");
    EXPECT_LT(sound.size(), 1000u);
    EXPECT_EQ(GetINIString("StaticSound1", "SoundResourceFile", s.state.SoundINIfull), "crowd1");
    EXPECT_EQ(GetINIString("StaticSound2", "SoundResourceFile", s.state.SoundINIfull), "horn");
    EXPECT_EQ(sound.find("StaticSound3"), std::string::npos);
    EXPECT_EQ(GetINIString("Sounds", "NumStaticSounds", s.state.SoundINIfull), count) << "the count is kept as written";
  }
}

// Processing with a Sound INI file that counts far more static sounds than it has fails the
// step at once, as a missing section always failed it, naming the count and the file: the header
// gets the two sections there are, the change log one line about the count instead of a line per
// counted sound.
TEST(HostileCounts, ProcessingStopsAtOnceAtTheStaticSoundsThatExist) {
  for (const char* count : kHostileCounts) {
    SCOPED_TRACE(count);
    TempDir dir;
    ProjectFixture p(dir);
    p.Sound("Sounds", "NumStaticSounds", count)
        .Sound("StaticSound1", "SoundResourceFile", "crowd1")
        .Sound("StaticSound2", "SoundResourceFile", "horn");
    ProgramSession s(dir);
    ASSERT_TRUE(s.Open(p.Write())) << ::testing::PrintToString(s.Texts());
    s.messages.messages.clear();
    CreateSCNheaderFile(s.state, s.Main());
    ASSERT_FALSE(s.state.ProcessingError);
    const auto start = Clock::now();
    ProcessSCNheader(s.state, s.Main());
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_TRUE(s.state.ProcessingError);
    const std::string error =
        "Error in ProcessSCNheader.  " + CountCutText("NumStaticSounds", count, s.state.SoundINIfull, "StaticSound2");
    EXPECT_EQ(s.Texts(), Strings{error});
    const std::string header = platform::ReadFile(s.state.TempSCNheaderFull);
    EXPECT_EQ(Occurrences(header, "[StaticSound1]\r\n"), 1u);
    EXPECT_EQ(Occurrences(header, "[StaticSound2]\r\n"), 1u);
    EXPECT_EQ(header.find("StaticSound3"), std::string::npos);
    const std::string log = platform::ReadFile(s.state.ChangeLogFull);
    EXPECT_LT(log.size(), 5000u);
    EXPECT_NE(log.find("Sound update --------> Adding StaticSound2\r\n\r\n" + error + "\r\n"), std::string::npos)
        << log;
    EXPECT_EQ(Occurrences(log, error), 1u) << log;
  }
}

// An SLT that counts far more materials than it has: the texture set is taken at once from the
// materials that exist, and the cut is given back to be reported.
TEST(HostileCounts, TheTextureSetTakesTheMaterialsThatExist) {
  for (const char* count : kHostileCounts) {
    SCOPED_TRACE(count);
    TempDir dir;
    std::filesystem::create_directories(dir.Native("Models"));
    dir.Write("Models/Odd.slt",
              std::string("[Materials]\r\nNumberOfMaterials=") + count +
                  "\r\n[Material - 0]\r\nTextureMap=Stone.tga\r\n[Material - 1]\r\nTextureMap=Bark.tga\r\n");
    AppState s;
    s.UserModelsPath = dir.Win("Models");
    const std::string slt = dir.Win("Models\\Odd.slt");
    Strings cuts;
    const auto start = Clock::now();
    const Strings textures = TextureSet(s, {slt}, &cuts);
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_EQ(textures, (Strings{s.UserModelsPath + "\\Stone.tga", s.UserModelsPath + "\\Bark.tga"}));
    EXPECT_EQ(cuts, Strings{CountCutText("NumberOfMaterials", count, slt, "Material - 1")});
  }
}

// A temporary scene that counts far more models than it has fails validation at once, as the
// first missing model always made it fail.
TEST(HostileCounts, ValidationEndsAtTheModelsThatExist) {
  for (const char* count : kHostileCounts) {
    SCOPED_TRACE(count);
    TempDir dir;
    ProjectFixture p(dir);
    ProgramSession s(dir);
    ASSERT_TRUE(s.Open(p.Write()));
    s.messages.messages.clear();
    platform::WriteFileAtomic(s.state.TempINIfull, "[ResourceFiles]\r\nRootPath=C:\\x\r\nTotalFileSets=8\r\n");
    platform::WriteFileAtomic(s.state.TempSCNfull, std::string("[StaticModels]\r\nNumberOfStaticModels=") + count +
                                                       "\r\n[Model1]\r\nSLT=a.slt\r\n[Model2]\r\nSLT=b.slt\r\n");
    const auto start = Clock::now();
    ValidateTempProjectFile(s.state);
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_TRUE(s.state.ProcessingError);
    EXPECT_EQ(s.Texts(),
              Strings{"Unexpected error in ValidateTempProjectFile.  Error reading StaticModels in TempSCNfull"});
  }
}

}  // namespace
