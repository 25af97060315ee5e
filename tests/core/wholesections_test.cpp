// SPDX-License-Identifier: GPL-3.0-or-later
// A processing run copies every section whole: a blank line inside a section of a large SCN file
// and a line longer than the old section buffers (4,095 and 8,191 characters) end nothing, in the
// scene's own sections, its models and the Sound INI file's static sounds.
#include <gtest/gtest.h>

#include <string>

#include "controls/Main.h"
#include "ini/IniAccess.h"
#include "platform/FileSystem.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

void InsertAfter(std::string& text, const std::string& anchor, const std::string& lines) {
  const size_t at = text.find(anchor);
  ASSERT_NE(at, std::string::npos) << anchor;
  text.insert(at + anchor.size(), lines);
}

TEST(WholeSections, ABlankLineOrALongLineDropsNoKeyOfTheSection) {
  const std::string note = "Note=" + std::string(9000, 'n');
  for (int models : {3, 1000}) {  // read by the profile functions, and by the IniStore (over 64 KB)
    SCOPED_TRACE(models);
    TempDir dir;
    ProgramSession s(dir, {"RunFileChecker=0"});
    ProjectFixture p(dir);
    p.Models(models, "Hay.x").StaticSound(1, "crowd1");
    std::string scn = p.ScnDoc().Text();
    InsertAfter(scn, "ColorRGB=180,190,200\r\n", "\r\n");
    InsertAfter(scn, "[Model1]\r\n", note + "\r\n\r\n");
    p.ScnText(scn);
    const std::string prj = p.Write();
    ASSERT_TRUE(s.Open(prj)) << ::testing::PrintToString(s.Texts());
    std::string sound = p.Read("_Sound.ini");
    InsertAfter(sound, "[StaticSound1]\r\n", note + "\r\n\r\n");
    platform::WriteFileAtomic(s.state.SoundINIfull, sound);
    const std::string position1 = GetINIString("Model1", "Position", p.Win(".scn"));
    s.Main().SetValue(ctl::Main::chkProcessTextures, 0);
    s.Main().SetValue(ctl::Main::chkModifyFogColor, 1);
    s.Main().SetText(ctl::Main::mskColorRGB_Red, "10");
    s.Main().SetText(ctl::Main::mskColorRGB_Green, "20");
    s.Main().SetText(ctl::Main::mskColorRGB_Blue, "30");
    s.messages.messages.clear();
    s.Process();
    ASSERT_EQ(s.Texts(), std::vector<std::string>{"VPM Processing Complete!"});

    const std::string out = p.Win(".scn");
    EXPECT_EQ(GetINIString("Fog", "ColorRGB", out), "10,20,30");
    EXPECT_EQ(GetINIString("Fog", "Start", out), "300.000000");
    EXPECT_EQ(GetINIString("Fog", "End", out), "1500.000000");
    EXPECT_EQ(GetINIString("Model1", "Position", out), position1);
    EXPECT_EQ(GetINIString("Model1", "Scale", out), "1.000000,1.000000,1.000000");
    EXPECT_EQ(GetINIString("StaticSound1", "Position", out), "1701.0,200.0,801.0");
    EXPECT_EQ(GetINIString("StaticSound1", "SoundResourceFile", out), "crowd1");
    const std::string text = platform::ReadFile(out);
    EXPECT_NE(text.find("[Model1]\r\n" + note + "\r\n"), std::string::npos) << "the long line is whole";
    EXPECT_NE(text.find("[StaticSound1]\r\n" + note + "\r\n"), std::string::npos) << "the long line is whole";
  }
}

}  // namespace
