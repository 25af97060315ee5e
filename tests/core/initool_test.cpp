// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniTool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

using vpm::RunIniTool;
using vpm::test::TempDir;

namespace {

struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = RunIniTool(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(IniTool, SetGetDeleteThroughEitherEngine) {
  TempDir dir;
  for (std::string engine : {"auto", "profile", "store"}) {
    const std::string f = dir.Native(engine + ".ini");
    EXPECT_EQ(Tool({"--engine", engine, "set", f, "Scene", "Fog", "3"}).code, 0);
    EXPECT_EQ(Tool({"--engine=" + engine, "set", f, "Scene", "Sky", "cube"}).code, 0);
    EXPECT_EQ(Tool({"--engine", engine, "set", f, "Other", "x", "1"}).code, 0);
    EXPECT_EQ(dir.Read(engine + ".ini"), "[Scene]\r\nFog=3\r\nSky=cube\r\n[Other]\r\nx=1\r\n") << engine;
    ToolRun get = Tool({"get", "--engine", engine, f, "scene", "FOG"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "3\n");
    EXPECT_EQ(Tool({"get", f, "Scene", "missing"}).out, "\n");
    EXPECT_EQ(Tool({"--engine", engine, "section", f, "Scene"}).out, "Fog=3\nSky=cube\n");
    EXPECT_EQ(Tool({"--engine", engine, "names", f}).out, "Scene\nOther\n");
    EXPECT_EQ(Tool({"--engine", engine, "delete", f, "Scene", "Fog"}).code, 0);
    EXPECT_EQ(Tool({"--engine", engine, "delete", f, "Other"}).code, 0);
    EXPECT_EQ(dir.Read(engine + ".ini"), "[Scene]\r\nSky=cube\r\n") << engine;
  }
}

TEST(IniTool, EnginesDifferWhereTheyShould) {
  TempDir dir;
  const std::string f = dir.Write("s.ini", "[S]\r\nk = v=w\r\n\r\n; c\r\nq=1\r\n");
  EXPECT_EQ(Tool({"--engine", "profile", "get", f, "S", "k"}).out, "v=w\n");
  EXPECT_EQ(Tool({"--engine", "store", "get", f, "S", "k"}).out, " v\n");
  EXPECT_EQ(Tool({"--engine", "profile", "section", f, "S"}).out, "k=v=w\nq=1\n");
  EXPECT_EQ(Tool({"--engine", "store", "section", f, "S"}).out, "k = v=w\n\n; c\nq=1\n");
}

TEST(IniTool, ErrorsGoToStandardErrorWithAnExitCode) {
  TempDir dir;
  ToolRun noFolder = Tool({"set", dir.Native("no/such/f.ini"), "S", "k", "v"});
  EXPECT_EQ(noFolder.code, 1);
  EXPECT_NE(noFolder.err.find("Unexpected error in WriteINIString for file: "), std::string::npos) << noFolder.err;
  EXPECT_NE(noFolder.err.find("Path not found ( 76)"), std::string::npos) << noFolder.err;
  EXPECT_TRUE(noFolder.out.empty());

  for (std::string cmd : {"get", "section", "names", "delete"}) {
    std::vector<std::string> args = {cmd, dir.Native("missing.ini"), "S", "k"};
    if (cmd == "names") args.resize(2);
    if (cmd == "section") args.resize(3);
    ToolRun r = Tool(args);
    EXPECT_EQ(r.code, 1) << cmd;
    EXPECT_NE(r.err.find("missing.ini: File not found"), std::string::npos) << cmd << ": " << r.err;
  }
  EXPECT_EQ(Tool({"names", dir.Native()}).code, 1);  // a folder is not a file

  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {}, {"frobnicate", "f"}, {"get", "f", "S"}, {"names"}, {"--engine", "fast", "names", "f"}, {"--engine"}}) {
    ToolRun r = Tool(bad);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage: vpm-ini"), std::string::npos);
  }
  ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("usage: vpm-ini", 0), 0u);
}

// A name that would not read back as itself is refused with a message, the file left as it was:
// a key written as "[C=v" reads as a section header, one written as ";k=v" as a comment, a section
// "[A]B]" as section "A]B" to one engine and "A" to the other, and an empty key as nothing.
TEST(IniTool, NamesThatWouldNotReadBackAreRefused) {
  TempDir dir;
  struct Case {
    const char *section, *key, *why;
  } cases[] = {{"S", "[C", "starts with \"[\""},
               {"S", "  [C", "starts with \"[\""},
               {"S", ";k", "starts with \";\""},
               {"A]B", "k", "holds \"]\""},
               {"S", "", "is empty"},
               {"S", "  ", "is empty"}};
  for (std::string engine : {"auto", "profile", "store"}) {
    const std::string f = dir.Write(engine + ".ini", "[S]\r\nk=1\r\n");
    for (const Case& c : cases) {
      ToolRun r = Tool({"--engine", engine, "set", f, c.section, c.key, "v"});
      EXPECT_EQ(r.code, 1) << engine << " [" << c.section << "] " << c.key;
      EXPECT_NE(r.err.find("vpm-ini: "), std::string::npos) << engine << " " << c.key << ": " << r.err;
      EXPECT_NE(r.err.find(c.why), std::string::npos) << engine << " " << c.key << ": " << r.err;
      EXPECT_EQ(dir.Read(engine + ".ini"), "[S]\r\nk=1\r\n") << engine << " [" << c.section << "] " << c.key;
    }
  }
}

}  // namespace
