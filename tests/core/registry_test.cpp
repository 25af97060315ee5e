// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Faults.h"
#include "platform/RegText.h"
#include "support/TempDir.h"

using namespace vpm::platform;
namespace fs = std::filesystem;

namespace {

const std::string kKey = "Software\\Velloran Project Manager";
const std::string kGameKey = "Software\\Microsoft\\Microsoft Games\\Motocross Madness 2";

// Each test gets its own configuration folder and Wine prefix.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("XDG_CONFIG_HOME", tmp_.Native("config"));
    Save("WINEPREFIX", tmp_.Native("wine"));
    RegReload();
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    SetFaultHook({});
    RegReload();
  }
  void Save(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::string UserText() { return tmp_.Read("config/Velloran Project Manager/user.reg"); }
  void WriteUser(const std::string& text) { tmp_.Write("config/Velloran Project Manager/user.reg", text); }
  void WriteMachine(const std::string& text) { tmp_.Write("config/Velloran Project Manager/machine.reg", text); }
  void WriteSystem(const std::string& text) { tmp_.Write("wine/system.reg", text); }

  vpm::test::TempDir tmp_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(RegistryTest, FilesLiveInTheConfigFolder) {
  EXPECT_EQ(ConfigFolder(), tmp_.Native("config/Velloran Project Manager"));
  EXPECT_EQ(UserRegistryFile(), tmp_.Native("config/Velloran Project Manager/user.reg"));
  EXPECT_EQ(MachineRegistryFile(), tmp_.Native("config/Velloran Project Manager/machine.reg"));
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(ConfigFolder(), std::string(std::getenv("HOME")) + "/.config/Velloran Project Manager");
}

TEST_F(RegistryTest, UserValuesAreWrittenInTheExportFormat) {
  EXPECT_EQ(RegGetString(Hive::HKCU, kKey, "DefaultDir"), "");
  bool existed = true;
  EXPECT_EQ(RegCreateKey(Hive::HKCU, kKey, existed), 0);
  EXPECT_FALSE(existed);
  EXPECT_EQ(RegSetString(Hive::HKCU, kKey, "DefaultDir", "Z:\\home\\ann \"tracks\""), 0);
  EXPECT_EQ(RegSetString(Hive::HKCU, kKey + "\\Settings", "", "default"), 0);
  EXPECT_EQ(UserText(),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Velloran Project Manager]\r\n"
            "\"DefaultDir\"=\"Z:\\\\home\\\\ann \\\"tracks\\\"\"\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Velloran Project Manager\\Settings]\r\n"
            "@=\"default\"\r\n"
            "\r\n");
  EXPECT_EQ(RegGetString(Hive::HKCU, "SOFTWARE\\velloran project manager\\", "defaultdir"), "Z:\\home\\ann \"tracks\"");
  EXPECT_EQ(RegGetString(Hive::HKCU, kKey + "\\Settings", ""), "default");
  EXPECT_EQ(RegCreateKey(Hive::HKCU, "software\\VELLORAN PROJECT MANAGER", existed), 0);
  EXPECT_TRUE(existed);
  EXPECT_EQ(RegCreateKey(Hive::HKCU, "Software", existed), 0);  // a parent of a stored key
  EXPECT_TRUE(existed);
  // Another write replaces the value where it stands.
  EXPECT_EQ(RegSetString(Hive::HKCU, kKey, "DEFAULTDIR", "C:\\"), 0);
  EXPECT_EQ(RegGetString(Hive::HKCU, kKey, "DefaultDir"), "C:\\");
  std::string text = UserText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '@'), 1);
  EXPECT_EQ(text.find("ann"), std::string::npos);
}

// Setting a value to what it holds leaves the file untouched (same inode: not replaced); a value of
// another type holding the same text is a change.
TEST_F(RegistryTest, SettingAValueToWhatItHoldsLeavesTheFileAlone) {
  WriteUser(
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\X]\n\"Dir\"=\"C:\\\\T\"\n"
      "\"Exp\"=hex(2):43,00,00,00\n");
  const auto inode = [] {
    struct stat st {};
    EXPECT_EQ(stat(UserRegistryFile().c_str(), &st), 0);
    return st.st_ino;
  };
  const auto first = inode();
  const std::string text = UserText();
  EXPECT_EQ(RegSetString(Hive::HKCU, "Software\\X", "Dir", "C:\\T"), 0);
  EXPECT_EQ(RegSetString(Hive::HKCU, "software\\x\\", "DIR", "C:\\T"), 0);
  EXPECT_EQ(inode(), first);
  EXPECT_EQ(UserText(), text);  // its LF line ends kept too

  EXPECT_EQ(RegSetString(Hive::HKCU, "Software\\X", "Exp", "C"), 0);  // REG_EXPAND_SZ becomes REG_SZ
  EXPECT_NE(inode(), first);
  EXPECT_NE(UserText().find("\"Exp\"=\"C\"\r\n"), std::string::npos);
  EXPECT_EQ(RegSetString(Hive::HKCU, "Software\\X", "Dir", "C:\\U"), 0);
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\X", "Dir"), "C:\\U");
}

TEST_F(RegistryTest, AnyBytesRoundTrip) {
  const std::string values[] = {"",   "plain",          "\xE9t\xE9 \x80", "a\\\\b\\",
                                "\"", "line1\r\nline2", "a\nb",           std::string(100000, 'x')};
  for (size_t i = 0; i < std::size(values); ++i) {
    std::string name = "v" + std::to_string(i);
    ASSERT_EQ(RegSetString(Hive::HKCU, kKey, name, values[i]), 0);
  }
  RegReload();
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(RegGetString(Hive::HKCU, kKey, "v" + std::to_string(i)), values[i]) << i;
  EXPECT_NE(UserText().find("\"v5\"=hex(1):6c,00,69,00"), std::string::npos);
}

TEST_F(RegistryTest, WhatTheStoreDoesNotUnderstandIsWrittenBack) {
  const std::string original =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
      "; kept comment\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\n"
      "\"Count\"=dword:0000002a\n"
      "\"List\"=hex(7):41,00,00,00,\\\n"
      "  00,00\n"
      "\"Path\"=hex(2):25,00,41,00,25,00,00,00\n"
      "\"Old\"=-\n"
      "[HKEY_CURRENT_USER\\Software\\Velloran Project Manager]\n"
      "\"A\"=\"1\"\n";
  WriteUser(original);
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\Other", "Path"), "%A%");
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\Other", "Count"), "");  // not a string
  ASSERT_EQ(RegSetString(Hive::HKCU, kKey, "B", "2"), 0);
  std::string text = UserText();
  for (const char* kept :
       {"; kept comment\r\n", "\"Count\"=dword:0000002a\r\n", "\"List\"=hex(7):41,00,00,00,\\\r\n  00,00\r\n",
        "\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n", "\"Old\"=-\r\n", "\"A\"=\"1\"\r\n\"B\"=\"2\"\r\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;

  WriteUser("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"S\"=hex(1):41,42,00\r\n");
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\X", "S"), "AB");
  ASSERT_EQ(RegSetString(Hive::HKCU, "Software\\X", "T", "a\nb"), 0);
  EXPECT_EQ(UserText().rfind("REGEDIT4\r\n", 0), 0u);
  EXPECT_NE(UserText().find("\"T\"=hex(1):61,0a,62,00"), std::string::npos);
}

TEST_F(RegistryTest, ADamagedUserFileIsNeverOverwritten) {
  const std::string valid = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\" + kKey + "]\r\n";
  const std::string cases[] = {
      "garbage\r\n",
      "\x7F"
      "ELF\x02\x01\x01\x00\x00\x00binary",
      valid + "\"A\"=\"1\0\"\r\n",
      "Windows Registry Editor Version 5.00\r\n\"A\"=\"value before any key\"\r\n",
      valid + "\"A\"=\"unclosed\r\n",
      valid + "\"A\"=\"1\" trailing\r\n",
      "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\r\n\"A\"=\"1\"\r\n",
      valid + "\"A\"=\"1\"\r\nnot a registry line\r\n",
      valid + "\"A\"=strange\r\n",
      valid + std::string(10 << 20, 'z') + "\r\n",
      "\xFF\xFE" + std::string("W\0\x00\x4E", 4),  // UTF-16 text with a character outside the code page
      valid.substr(0, 20),
  };
  for (const auto& text : cases) {
    WriteUser(text + "\"DefaultDir\"=\"C:\\\\x\"\r\n");
    const std::string before = UserText();
    EXPECT_EQ(RegGetString(Hive::HKCU, kKey, "DefaultDir"), "") << text.substr(0, 60);
    bool existed = true;
    EXPECT_EQ(RegCreateKey(Hive::HKCU, kKey + "\\New", existed), 5) << text.substr(0, 60);
    EXPECT_FALSE(existed);
    EXPECT_EQ(RegSetString(Hive::HKCU, kKey, "DefaultDir", "lost"), 5) << text.substr(0, 60);
    EXPECT_TRUE(UserText() == before) << text.substr(0, 60);
  }
  // A folder where the file should be: unreadable, so never replaced either.
  fs::remove(UserRegistryFile());
  fs::create_directories(UserRegistryFile());
  EXPECT_EQ(RegGetString(Hive::HKCU, kKey, "DefaultDir"), "");
  EXPECT_EQ(RegSetString(Hive::HKCU, kKey, "DefaultDir", "x"), 5);
  EXPECT_TRUE(fs::is_directory(UserRegistryFile()));
}

TEST_F(RegistryTest, AnEmptyOrUtf16FileIsUsable) {
  WriteUser("");
  EXPECT_EQ(RegSetString(Hive::HKCU, kKey, "A", "1"), 0);
  EXPECT_EQ(RegGetString(Hive::HKCU, kKey, "A"), "1");
  std::string utf8 =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"A\"=\"\xE9\"\r\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : utf8) utf16 += std::string{c == '\xE9' ? '\xE9' : c, '\0'};
  WriteUser(utf16);
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\X", "A"), "\xE9");
  EXPECT_EQ(RegSetString(Hive::HKCU, "Software\\X", "B", "2"), 0);
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\X", "A"), "\xE9");
}

TEST_F(RegistryTest, WritesThatFailLeaveTheFileAsItWas) {
  ASSERT_EQ(RegSetString(Hive::HKCU, kKey, "A", "1"), 0);
  const std::string before = UserText();
  SetFaultHook([](FileOp op, const std::string&) { return op == FileOp::Write ? 61 : 0; });
  EXPECT_EQ(RegSetString(Hive::HKCU, kKey, "A", "2"), 112);
  SetFaultHook([](FileOp, const std::string&) { return 70; });
  bool existed;
  EXPECT_EQ(RegCreateKey(Hive::HKCU, kKey + "\\New", existed), 5);
  SetFaultHook({});
  EXPECT_EQ(UserText(), before);
  EXPECT_EQ(RegGetString(Hive::HKCU, kKey, "A"), "1");

  chmod(UserRegistryFile().c_str(), 0444);
  EXPECT_EQ(RegSetString(Hive::HKCU, kKey, "A", "3"), 5);
  EXPECT_EQ(UserText(), before);
  EXPECT_EQ(RegSetString(Hive::HKCU, "Software\\\\Bad", "A", "3"), 87);
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\\\Bad", "A"), "");
  fs::remove(UserRegistryFile());
  EXPECT_EQ(RegGetString(Hive::HKCU, kKey, "A"), "");  // the cache follows the file
}

TEST_F(RegistryTest, ChangesOnDiskAreSeenWithoutReload) {
  WriteUser("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"A\"=\"1\"\r\n");
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\X", "A"), "1");
  fs::remove(UserRegistryFile());  // a new file (new inode) of the same size
  WriteUser("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"A\"=\"2\"\r\n");
  EXPECT_EQ(RegGetString(Hive::HKCU, "Software\\X", "A"), "2");
}

TEST_F(RegistryTest, MachineValuesComeFromOurFileThenWine) {
  WriteMachine("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" + kGameKey +
               "]\r\n\"HardDriveRootPath\"=\"Z:\\\\games\\\\MCM2\"\r\n");
  WriteSystem(
      "WINE REGISTRY Version 2\n"
      ";; All keys relative to \\\\Machine\n"
      "\n"
      "[Software\\\\Microsoft\\\\Microsoft Games\\\\Motocross Madness 2] 1700000000\n"
      "#time=1da0f0e3c5b2a10\n"
      "\"HardDriveRootPath\"=\"C:\\\\Wine\\\\MCM2\"\n"
      "\"Other\"=\"w\"\n"
      "\n"
      "[Software\\\\Microsoft\\\\Microsoft Games\\\\Motocross Madness 2 TrackEditor\\\\1.0] 1700000000\n"
      "\"HardDriveRootPath\"=\"C:\\\\Program Files\\\\Vell\\x00e9ran\"\n"
      "\"Count\"=dword:00000001\n"
      "garbage line \x01\x02\xff\n"
      "\"Unclosed=\"x\n");
  EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey, "HardDriveRootPath"), "Z:\\games\\MCM2");
  EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey, "other"), "w");
  EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey + " TrackEditor\\1.0", "HardDriveRootPath"),
            "C:\\Program Files\\Vell\xE9ran");
  EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey + " TrackEditor\\1.0", "Count"), "");
  EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey, "Missing"), "");

  bool existed;
  EXPECT_EQ(RegCreateKey(Hive::HKLM, kGameKey, existed), 5);
  EXPECT_EQ(RegSetString(Hive::HKLM, kGameKey, "HardDriveRootPath", "x"), 5);
  EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey, "HardDriveRootPath"), "Z:\\games\\MCM2");
  EXPECT_FALSE(fs::exists(UserRegistryFile()));
}

TEST_F(RegistryTest, A64BitPrefixKeepsThe32BitKeysUnderWow6432Node) {
  const std::string system =
      "WINE REGISTRY Version 2\n"
      ";; All keys relative to \\\\Machine\n"
      "#arch=win64\n"
      "\n"
      "[Software\\\\Wow6432Node\\\\Microsoft\\\\Microsoft Games\\\\Motocross Madness 2] 1700000000\n"
      "\"HardDriveRootPath\"=\"C:\\\\Program Files (x86)\\\\MCM2\"\n"
      "[Software\\\\Microsoft\\\\Plain] 1700000000\n"
      "\"V\"=\"plain\"\n";
  WriteSystem(system);
  EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey, "HardDriveRootPath"), "C:\\Program Files (x86)\\MCM2");
  EXPECT_EQ(RegGetString(Hive::HKLM, "Software\\Microsoft\\Plain", "V"), "plain");
  std::string win32 = system;
  win32.replace(win32.find("#arch=win64"), 11, "#arch=win32");
  fs::remove(tmp_.Native("wine/system.reg"));
  WriteSystem(win32);
  EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey, "HardDriveRootPath"), "");
}

TEST_F(RegistryTest, BrokenMachineFilesReadAsEmpty) {
  const std::string cases[] = {"", "garbage", std::string("\0\0\0\xff", 4), std::string(5 << 20, '['),
                               "WINE REGISTRY Version 2\n[Software\\\\Microsoft\\\\Microsoft Games\\\\Motocross"};
  for (const auto& text : cases) {
    WriteMachine(text);
    WriteSystem(text);
    EXPECT_EQ(RegGetString(Hive::HKLM, kGameKey, "HardDriveRootPath"), "") << text.substr(0, 40);
  }
}

TEST(RegText, FormatsWhatItParses) {
  auto doc = ParseRegText(
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n@=\"d\"\r\n\"x\" = \"1\"\r\n"
      "[hkey_current_user\\a]\r\n\"y\"=\"2\"\r\n");
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->keys.size(), 1u);  // the same key twice is one key
  EXPECT_EQ(doc->Get("HKEY_CURRENT_USER\\A", ""), "d");
  EXPECT_EQ(doc->Get("HKEY_CURRENT_USER\\A", "X"), "1");
  EXPECT_EQ(doc->Get("HKEY_CURRENT_USER\\A", "y"), "2");
  EXPECT_FALSE(doc->Get("HKEY_CURRENT_USER\\A", "z"));
  EXPECT_FALSE(doc->Get("HKEY_CURRENT_USER\\B", "x"));
  auto again = ParseRegText(FormatRegText(*doc));
  ASSERT_TRUE(again);
  EXPECT_EQ(FormatRegText(*again), FormatRegText(*doc));
}
