// SPDX-License-Identifier: GPL-3.0-or-later
// Steps 5 and 6 of a run: the temporary scene put together and both temporary files checked.
#include "processing/ScnAssembly.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "support/ProgramSession.h"
#include "support/ProjectFixture.h"
#include "support/TempDir.h"

using namespace vpm;
using vpm::test::ProgramSession;
using vpm::test::ProjectFixture;
using vpm::test::TempDir;

namespace {

using Strings = std::vector<std::string>;

TEST(ScnAssembly, LinesEndAtCrLfOrCr) {
  EXPECT_EQ(TextLines("a\r\nb\r\n"), (Strings{"a", "b"}));
  EXPECT_EQ(TextLines("a\r\n\r\nb"), (Strings{"a", "", "b"}));
  EXPECT_EQ(TextLines("a\rb\nc\r\n"), (Strings{"a", "b\nc"}));
  EXPECT_TRUE(TextLines("").empty());
}

TEST(ScnAssembly, CrLfLinesIsEveryLineEndedByCrLf) {
  for (const char* text :
       {"", "a\r\nb\r\n", "a\r\n\r\nb", "a\rb\nc\r\n", "\r", "\n", "x\r\r\n\n", "last", "a\r\nb\n"}) {
    std::string joined;
    for (const std::string& line : TextLines(text)) joined += line + "\r\n";
    EXPECT_EQ(CrLfLines(text), joined) << ::testing::PrintToString(std::string(text));
  }
}

class ScnAssemblyRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ProjectFixture p(dir);
    ASSERT_TRUE(s.Open(p.Write()));
    s.messages.messages.clear();
  }
  void Put(const std::string& win, const std::string& text) { platform::WriteFileAtomic(win, text); }
  std::string Log() { return platform::ReadFile(s.state.ChangeLogFull); }

  TempDir dir;
  ProgramSession s{dir};
};

TEST_F(ScnAssemblyRun, TheHeaderThenEveryLineOfTheModels) {
  Put(s.state.TempSCNheaderFull, "[StaticModels]\r\nNumberOfStaticModels=1\r\n");
  Put(s.state.TempSCNmodelsFull, "[Model1]\r\nSLT=x.slt\r\n\r\nlast");
  AssembleSCNfile(s.state);
  EXPECT_FALSE(s.state.ProcessingError);
  EXPECT_EQ(platform::ReadFile(s.state.TempSCNfull),
            "[StaticModels]\r\nNumberOfStaticModels=1\r\n[Model1]\r\nSLT=x.slt\r\n\r\nlast\r\n");
}

TEST_F(ScnAssemblyRun, ModelsChangedAfterTheHandOverAreReadFromTheFile) {
  Put(s.state.TempSCNheaderFull, "[StaticModels]\r\nNumberOfStaticModels=1\r\n");
  Put(s.state.TempSCNmodelsFull, "[Model1]\r\nSLT=old.slt\r\n");
  KeepModelsText(s.state.TempSCNmodelsFull, "[Model1]\r\nSLT=old.slt\r\n");
  Put(s.state.TempSCNmodelsFull, "[Model1]\r\nSLT=new.slt\r\n");
  AssembleSCNfile(s.state);
  EXPECT_EQ(platform::ReadFile(s.state.TempSCNfull),
            "[StaticModels]\r\nNumberOfStaticModels=1\r\n[Model1]\r\nSLT=new.slt\r\n");
}

TEST_F(ScnAssemblyRun, WithoutModelsTheSceneIsTheHeader) {
  Put(s.state.TempSCNheaderFull, "[StaticModels]\r\nNumberOfStaticModels=0\r\n");
  AssembleSCNfile(s.state);
  EXPECT_EQ(platform::ReadFile(s.state.TempSCNfull), platform::ReadFile(s.state.TempSCNheaderFull));
  Put(s.state.TempINIfull, "[ResourceFiles]\r\nRootPath=C:\\x\r\nTotalFileSets=7\r\n");
  ValidateTempProjectFile(s.state);
  EXPECT_FALSE(s.state.ProcessingError) << ::testing::PrintToString(s.Texts());
}

TEST_F(ScnAssemblyRun, AMissingHeaderIsAnUnexpectedError) {
  AssembleSCNfile(s.state);
  EXPECT_EQ(s.Texts(), Strings{"Unexpected error in AssembleSCNfile \n\n 53 - File not found"});
  EXPECT_NE(Log().find("\r\n\r\n\r\nUnexpected error in AssembleSCNfile \n\n 53 - File not found\r\n"),
            std::string::npos);
}

TEST_F(ScnAssemblyRun, ValidationRefusesFilesThatLostEssentialKeys) {
  struct Case {
    const char* ini;  // nullptr: no TempINIfull
    const char* scn;  // nullptr: no TempSCNfull
    const char* error;
  } cases[] = {
      {nullptr, "", "Unexpected error in ValidateTempProjectFile.  Cannot find TempINIfull"},
      {"[ResourceFiles]\r\nTotalFileSets=8\r\n", "",
       "Unexpected error in ValidateTempProjectFile.  RootPath missing in TempINIfull"},
      {"[ResourceFiles]\r\nRootPath=C:\\x\r\nTotalFileSets=\r\n", "",
       "Unexpected error in ValidateTempProjectFile.  Invalid TotalFileSets in TempINIfull"},
      {"[ResourceFiles]\r\nRootPath=C:\\x\r\nTotalFileSets=8\r\n", nullptr,
       "Unexpected error in ValidateTempProjectFile.  Cannot find TempSCNfull"},
      {"[ResourceFiles]\r\nRootPath=C:\\x\r\nTotalFileSets=8\r\n", "[StaticModels]\r\n",
       "Unexpected error in ValidateTempProjectFile.  Cannot read NumberOfStaticModels in TempSCNfull"},
      {"[ResourceFiles]\r\nRootPath=C:\\x\r\nTotalFileSets=8\r\n",
       "[StaticModels]\r\nNumberOfStaticModels=2.5\r\n[Model1]\r\nSLT=a.slt\r\n[Model2]\r\nSLT=\r\n",
       "Unexpected error in ValidateTempProjectFile.  Error reading StaticModels in TempSCNfull"},
  };
  for (const Case& c : cases) {
    s.state.ProcessingError = false;
    s.messages.messages.clear();
    for (const std::string* f : {&s.state.TempINIfull, &s.state.TempSCNfull})
      if (platform::FileExists(*f)) platform::DeleteFile(*f);
    if (c.ini) Put(s.state.TempINIfull, c.ini);
    if (c.scn) Put(s.state.TempSCNfull, c.scn);
    ValidateTempProjectFile(s.state);
    EXPECT_TRUE(s.state.ProcessingError) << c.error;
    EXPECT_EQ(s.Texts(), Strings{c.error});
    EXPECT_EQ(s.messages.messages.at(0).icon, MsgIcon::Critical);
    EXPECT_EQ(s.state.StatusMessage, c.error);
  }
  // Model counts round halves to even: 2.5 checks two models, so Model2's empty SLT was found.
  EXPECT_NE(Log().find("\r\n\r\n\r\nUnexpected error in ValidateTempProjectFile.  Cannot find TempINIfull\r\n"),
            std::string::npos);
}

}  // namespace
