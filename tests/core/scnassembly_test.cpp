// SPDX-License-Identifier: GPL-3.0-or-later
// Steps 5 and 6 of a run: the temporary scene put together and both temporary files checked.
#include "processing/ScnAssembly.h"

#include <gtest/gtest.h>

#include "ini/IniAccess.h"
#include "ini/IniStore.h"
#include "platform/FileSystem.h"
#include "runtime/Conversions.h"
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

TEST_F(ScnAssemblyRun, TheKeptSceneIsCheckedAsTheFileIs) {
  // Scenes the IniStore reads (padded past kIniStoreReadSize), checked once from the file (the
  // oracle) and once from the text the assembly hands over; `memory`: the plain form, where the
  // check passes without reading the file.
  struct Case {
    std::string count, models;
    bool memory;
  };
  const std::string three =
      "[Model1]\r\nSLT=a.slt\r\n[Model2]\r\nMCF=x\r\nSLT=SLTFiles\\b.slt\r\n[Model3]\r\nSLT=c\r\n";
  const std::vector<Case> cases = {
      {"3", three, true},
      {"3", "[model1]\r\nslt=a\r\n[MODEL2]\r\nSlt=b\r\n[Model3]\r\nSLT=c=d\r\n", true},
      {"0", three, true},
      {"0003", three, true},
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=b\r\nSLT=\r\n[Model3]\r\nSLT\r\nSLT=c\r\n[Model2]\r\nk=v\r\n", true},
      {"3", "[Model1]\r\nSLT=a\r\n[Model3]\r\nSLT=c\r\n", false},                      // Model2 missing
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=\r\n[Model3]\r\nSLT=c\r\n", false},  // empty SLT
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=notfound \r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT==b\r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\n SLT=b\r\n[Model3]\r\nSLT=c\r\n", false},  // blank before a key
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT = b\r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=\tb\r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=\"b\"\r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nMCF=x\r\n[Model2]\r\nSLT=b\r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n[Model02]\r\nSLT=b\r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n[ Model2 ]\r\nSLT=b\r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n\t[Model2]\r\nSLT=b\r\n[Model3]\r\nSLT=c\r\n", false},
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=b\nx\r\n[Model3]\r\nSLT=c\r\n", false},  // a lone LF
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=b\rx\r\n[Model3]\r\nSLT=c\r\n", false},  // a lone CR
      {"3", std::string("[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=\0b\r\n[Model3]\r\nSLT=c\r\n", 50), false},
      {"3", "[Model1]\r\nSLT=a\r\n[Model2]\r\nSLT=b\r\n[Model3]\r\nSLT=c", false},  // no last line end
      {"4", three, false},
      {"3 ", three, false},
      {"abc", three, false},
      {"", three, false},
  };
  Put(s.state.TempINIfull, "[ResourceFiles]\r\nRootPath=C:\\x\r\nTotalFileSets=7\r\n");
  for (const Case& c : cases) {
    std::string header = "[StaticModels]\r\nNumberOfStaticModels=" + c.count + "\r\n";
    if (c.count.empty()) header = "[StaticModels]\r\nk=v\r\n";
    while (header.size() < static_cast<size_t>(kIniStoreReadSize)) header += "[Filler]\r\nk=v\r\n";
    std::vector<std::string> outcomes;
    for (const bool kept : {false, true}) {
      s.state.ProcessingError = false;
      s.messages.messages.clear();
      const auto log = [&] { return platform::FileExists(s.state.ChangeLogFull) ? Log() : std::string(); };
      const size_t logSize = log().size();
      Put(s.state.TempSCNfull, header + c.models);
      if (kept) KeepSceneText(s.state.TempSCNfull, header, c.models);
      ClearSectionsCache();
      ValidateTempProjectFile(s.state);
      outcomes.push_back(std::to_string(s.state.ProcessingError) + ::testing::PrintToString(s.Texts()) +
                         log().substr(logSize));
      const bool fileRead = EqualsNoCase(IniStore().CachedFile, s.state.TempSCNfull);
      if (kept) {
        EXPECT_EQ(!fileRead, c.memory) << ::testing::PrintToString(c.models);
      }
    }
    EXPECT_EQ(outcomes[0], outcomes[1]) << c.count << " " << ::testing::PrintToString(c.models);
  }
  // A scene changed after the hand-over is read from the file.
  std::string header = "[StaticModels]\r\nNumberOfStaticModels=3\r\n";
  while (header.size() < static_cast<size_t>(kIniStoreReadSize)) header += "[Filler]\r\nk=v\r\n";
  s.state.ProcessingError = false;
  s.messages.messages.clear();
  Put(s.state.TempSCNfull, header + three);
  KeepSceneText(s.state.TempSCNfull, header, three);
  Put(s.state.TempSCNfull, header + "[Model1]\r\nSLT=a\r\n");
  ValidateTempProjectFile(s.state);
  EXPECT_TRUE(s.state.ProcessingError);
  EXPECT_EQ(s.Texts(),
            Strings{"Unexpected error in ValidateTempProjectFile.  Error reading StaticModels in TempSCNfull"});
}

}  // namespace
