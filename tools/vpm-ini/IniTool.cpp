// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniTool.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "ini/IniAccess.h"
#include "ini/IniSections.h"
#include "ini/IniStore.h"
#include "platform/WinPath.h"
#include "runtime/Messages.h"

namespace vpm {
namespace {

constexpr const char* kUsage =
    "usage: vpm-ini [--engine auto|profile|store] COMMAND ...\n"
    "  get FILE SECTION KEY          print the value of a key\n"
    "  set FILE SECTION KEY VALUE    write a key (an empty value: see the engine)\n"
    "  delete FILE SECTION [KEY]     delete a key, or the whole section\n"
    "  section FILE SECTION          print the lines of a section\n"
    "  names FILE                    print the section names\n"
    "FILE is a native path; --engine auto picks the engine by the file's size.\n";

struct Failure {
  int code;
  std::string text;
};

// The Windows path of a native file path (relative paths are taken against the working folder).
std::string WindowsPathOf(const std::string& native) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(native, ec);
  auto win = ec ? std::nullopt : platform::ToWindows(p.lexically_normal().string());
  if (!win) throw Failure{1, native + ": not reachable through any drive"};
  return *win;
}

// The file must exist and be readable.
void RequireReadable(const std::string& native) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(native, ec)) throw Failure{1, native + ": File not found"};
  std::ifstream in(native, std::ios::binary);
  if (!in) throw Failure{1, native + ": Permission denied"};
}

// Names a write could put in the file but that would not read back as themselves: a key line
// "[C=v" reads as a section header and ";k=v" as a comment, a header "[A]B]" gives one engine the
// section "A]B" and the other "A", and an empty key names nothing.
void RequireReadableBack(const std::string& section, const std::string& key) {
  if (section.find(']') != std::string::npos)
    throw Failure{1, "the section name \"" + section + "\" holds \"]\": it would not read back"};
  const size_t first = key.find_first_not_of(" \t\v\f");
  if (first == std::string::npos) throw Failure{1, "the key name is empty"};
  if (key[first] == '[' || key[first] == ';')
    throw Failure{1, "the key name \"" + key + "\" starts with \"" + key[first] + "\": it would read back as a " +
                         (key[first] == '[' ? "section header" : "comment")};
}

int Run(const std::vector<std::string>& args, std::ostream& out) {
  std::vector<std::string> rest;
  IniEngine engine = IniEngine::Auto;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    }
    std::string value;
    if (a == "--engine") {
      if (i + 1 >= args.size()) throw Failure{2, "--engine needs auto, profile or store"};
      value = args[++i];
    } else if (a.rfind("--engine=", 0) == 0) {
      value = a.substr(9);
    } else {
      rest.push_back(a);
      continue;
    }
    if (value == "auto")
      engine = IniEngine::Auto;
    else if (value == "profile")
      engine = IniEngine::Profile;
    else if (value == "store")
      engine = IniEngine::Store;
    else
      throw Failure{2, "unknown engine \"" + value + "\" (auto, profile or store)"};
  }
  if (rest.empty()) throw Failure{2, "no command given"};
  const std::string& cmd = rest[0];
  auto need = [&](size_t min, size_t max) {
    if (rest.size() < min + 1 || rest.size() > max + 1) throw Failure{2, "wrong number of arguments for " + cmd};
  };
  CurrentServices().iniEngine = engine;
  if (cmd == "get") {
    need(3, 3);
    RequireReadable(rest[1]);
    out << GetINIString(rest[2], rest[3], WindowsPathOf(rest[1])) << '\n';
    return 0;
  }
  if (cmd == "set") {
    need(4, 4);
    RequireReadableBack(rest[2], rest[3]);
    if (!WriteINIString(rest[2], rest[3], rest[4], WindowsPathOf(rest[1])))
      throw Failure{1, "cannot write [" + rest[2] + "] " + rest[3] + " to " + rest[1]};
    return 0;
  }
  if (cmd == "delete") {
    need(2, 3);
    RequireReadable(rest[1]);
    const std::string file = WindowsPathOf(rest[1]);
    return (rest.size() == 4 ? DeleteINIKey(rest[2], rest[3], file) : DeleteINISection(rest[2], file)) ? 0 : 1;
  }
  if (cmd == "section") {
    need(2, 2);
    RequireReadable(rest[1]);
    for (const std::string& line : ReadINISectionLines(rest[2], WindowsPathOf(rest[1]))) out << line << '\n';
    return 0;
  }
  if (cmd == "names") {
    need(1, 1);
    RequireReadable(rest[1]);
    for (const std::string& name : ReadINISectionNames(WindowsPathOf(rest[1]))) out << name << '\n';
    return 0;
  }
  throw Failure{2, "unknown command \"" + cmd + "\""};
}

}  // namespace

int RunIniTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  MessageRecorder messages;
  messages.onMessage = [&](const Message& m) { err << m.text << '\n'; };
  ScopedServices services;  // the tool's messenger and its engine, the caller's again at the end
  services->messenger = &messages;
  int code;
  try {
    code = Run(args, out);
  } catch (const Failure& f) {
    err << "vpm-ini: " << f.text << '\n';
    if (f.code == 2) err << kUsage;
    code = f.code;
  }
  if (!FlushIniWrites() && code == 0) code = 1;
  out.flush();
  // Every message the engine shows reports a failure.
  return code == 0 && !messages.messages.empty() ? 1 : code;
}

}  // namespace vpm
