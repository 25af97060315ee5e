// SPDX-License-Identifier: GPL-3.0-or-later
// The table of `vpm process` options drives the command: every row has its line in --help, its
// option is taken on the command line and sets the main-window controls the row names, and a
// value outside the row's check is refused as a wrong command line.
#include "headless/ProcessOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "app/Host.h"
#include "headless/ProcessCommand.h"
#include "shell/FormDesign.h"
#include "shell/ValueHost.h"
#include "support/ProgramSession.h"

using namespace vpm;

namespace {

// What an option does to the window, one entry per setting: "box=value" ticks, "box:text" types.
std::vector<std::string> Describe(const std::vector<ControlSetting>& settings) {
  std::vector<std::string> out;
  for (const ControlSetting& s : settings)
    out.push_back(s.kind == ControlSetting::Kind::Tick ? s.control + "=" + std::to_string(s.value)
                                                       : s.control + ":" + s.text);
  return out;
}

struct Case {
  std::vector<std::string> given;    // the option's words on the command line, after the project
  std::vector<std::string> effect;   // what it does to the main window
  std::vector<std::string> refused;  // a way of giving it that its check refuses
};

// One case per option: the test below fails for a row without one.
const std::map<std::string, Case> kCases = {
    {"--cube", {{"--cube", "Own.cub"}, {"chkAddCubeFile=1", "comboCubeFile:Own.cub"}, {"--cube="}}},
    {"--fog",
     {{"--fog=300,20,5"},
      {"chkModifyFogColor=1", "mskColorRGB_Red:300", "mskColorRGB_Green:20", "mskColorRGB_Blue:5"},
      {"--fog", "1,2,x"}}},
    {"--ambient", {{"--ambient", "128"}, {"chkModifyAmbientColor=1", "mskAmbientColor:128"}, {"--ambient", "1,2"}}},
    {"--sun-color",
     {{"--sun-color", "1,2,3"},
      {"chkModifySunColor=1", "mskSunColorRGB_Red:1", "mskSunColorRGB_Green:2", "mskSunColorRGB_Blue:3"},
      {"--sun-color", "1,2,3,4"}}},
    {"--sun",
     {{"--sun", "-12.5,45"}, {"chkModifySunLocation=1", "mskHeading:-12.5", "mskPitch:45"}, {"--sun", "1,45.25"}}},
    {"--crowd", {{"--crowd", "off"}, {"chkEnableCrowdSounds=0"}, {"--crowd", "ON"}}},
    {"--start-gate", {{"--start-gate"}, {"chkAddStartGate=1"}, {"--start-gate=1"}}},
    {"--30sec-man", {{"--30sec-man"}, {"chkAdd30secMan=1"}, {"--30sec-man=yes"}}},
    {"--hidef", {{"--hidef"}, {"chkHiDefTrack=1"}, {"--hidef="}}},
    {"--no-textures", {{"--no-textures"}, {"chkProcessTextures=0"}, {"--no-textures=0"}}},
    {"--update-prj", {{"--update-prj"}, {"chkUpdatePRJfile=1"}, {"--update-prj=1"}}},
    {"--read-only",
     {{"--read-only", "PRJ,trn"}, {"chkPRJfileReadOnly=1", "chkTRNfileReadOnly=1"}, {"--read-only", "ini,"}}},
    {"--writable",
     {{"--writable=ini,scn,tdf"},
      {"chkINIfileReadOnly=0", "chkSCNfileReadOnly=0", "chkTDFfileReadOnly=0"},
      {"--writable", "scn,tga"}}},
};

// The option's value as the command line gives it: after "=", else the next word.
std::string ValueOf(const std::vector<std::string>& given) {
  const size_t eq = given[0].find('=');
  return eq != std::string::npos ? given[0].substr(eq + 1) : given.size() > 1 ? given[1] : "";
}

TEST(ProcessOptions, EveryRowHasItsCaseAndItsLineInTheHelp) {
  std::set<std::string> rows;
  const std::vector<std::string> help = test::Lines(ProcessCommandHelp());
  for (const ProcessOption& o : ProcessOptions()) {
    rows.insert(o.name);
    EXPECT_TRUE(kCases.count(o.name)) << o.name << " has no case below";
    // "  --name VALUE    first line of help", then the help's further lines, each on its own line.
    const std::string usage = "  " + std::string(o.name) + (*o.valueName ? std::string(" ") + o.valueName : "");
    const std::vector<std::string> helpLines = test::Lines(o.help);
    size_t at = 0;
    while (at < help.size() && help[at].rfind(usage + " ", 0) != 0) ++at;
    ASSERT_LT(at, help.size()) << usage << " is not in --help";
    const std::string rest = help[at].substr(usage.size());
    EXPECT_EQ(rest.substr(rest.find_first_not_of(' ')), helpLines[0]) << o.name;
    for (size_t k = 1; k < helpLines.size(); ++k) {
      ASSERT_LT(at + k, help.size());
      EXPECT_EQ(help[at + k].substr(help[at + k].find_first_not_of(' ')), helpLines[k]) << o.name;
    }
  }
  for (const auto& [name, c] : kCases) EXPECT_TRUE(rows.count(name)) << name << " is a case but no row";
}

TEST(ProcessOptions, EachOptionSetsTheControlsOfItsRow) {
  ValueHost design;
  DeclareDesignStates(design);
  ValueFormView& window = design.Form(forms::kMain);
  for (const ProcessOption& o : ProcessOptions()) {
    const auto c = kCases.find(o.name);
    if (c == kCases.end()) continue;  // reported above
    const std::string value = ValueOf(c->second.given);
    EXPECT_EQ(CheckOptionValue(o, value), std::nullopt) << o.name << " " << value;
    const std::vector<ControlSetting> settings = OptionSettings(o, value);
    EXPECT_EQ(Describe(settings), c->second.effect) << o.name;
    for (const ControlSetting& s : settings) {
      EXPECT_EQ(s.askedBy, o.name);
      EXPECT_TRUE(window.Has(s.control)) << o.name << ": " << s.control << " is no control of the main window";
    }
  }
}

TEST(ProcessOptions, TheCommandLineTakesEachOptionAndRefusesAValueOutsideItsCheck) {
  for (const auto& [name, c] : kCases) {
    // Taken: the command goes past its command line (to start-up, which finds no installation here).
    std::vector<std::string> args = {"a.prj"};
    args.insert(args.end(), c.given.begin(), c.given.end());
    std::ostringstream out, err;
    EXPECT_NE(RunProcessCommand(args, out, err), kExitUsage) << name << ": " << err.str();
    EXPECT_EQ(err.str().find("Try 'vpm process --help'."), std::string::npos) << name << ": " << err.str();

    args = {"a.prj"};
    args.insert(args.end(), c.refused.begin(), c.refused.end());
    out.str("");
    err.str("");
    EXPECT_EQ(RunProcessCommand(args, out, err), kExitUsage) << name;
    EXPECT_EQ(err.str().rfind("vpm process: " + name, 0), 0u) << name << ": " << err.str();
    EXPECT_NE(err.str().find("\nTry 'vpm process --help'.\n"), std::string::npos) << name;
    EXPECT_TRUE(out.str().empty()) << name;
  }
}

TEST(ProcessOptions, AValueOptionWithoutItsValueAndAFlagWithOneAreRefused) {
  for (const ProcessOption& o : ProcessOptions()) {
    std::ostringstream out, err;
    const bool flag = o.form == ValueForm::Flag;
    const std::vector<std::string> args = {"a.prj", flag ? std::string(o.name) + "=x" : std::string(o.name)};
    EXPECT_EQ(RunProcessCommand(args, out, err), kExitUsage) << o.name;
    EXPECT_EQ(err.str(), "vpm process: " + std::string(o.name) + (flag ? " takes no value" : " needs a value") +
                             "\nTry 'vpm process --help'.\n");
  }
}

TEST(ProcessOptions, OppositeListsMayNotNameOneBox) {
  std::ostringstream out, err;
  EXPECT_EQ(RunProcessCommand({"a.prj", "--writable", "prj", "--read-only", "tdf,Prj"}, out, err), kExitUsage);
  EXPECT_EQ(err.str(), "vpm process: prj is named by both --read-only and --writable\nTry 'vpm process --help'.\n");
}

}  // namespace
