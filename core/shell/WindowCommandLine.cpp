// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowCommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vpm {
namespace {

// Options the toolkit reads itself; the first group takes a value ("-style fusion" or
// "-style=fusion").
constexpr std::array<std::string_view, 14> kToolkitWithValue = {
    "-platform",     "-platformpluginpath", "-platformtheme", "-plugin",     "-qwindowgeometry",
    "-qwindowtitle", "-qwindowicon",        "-style",         "-stylesheet", "-session",
    "-display",      "-geometry",           "-name",          "-title"};
constexpr std::array<std::string_view, 4> kToolkitFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb"};

template <size_t N>
bool In(const std::array<std::string_view, N>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

WindowCommandLine ParseWindowCommandLine(const std::string& programName, const std::vector<std::string>& args) {
  WindowCommandLine cl;
  cl.toolkitArgs.push_back(programName);
  auto wrong = [&cl](std::string why) {
    cl.action = WindowCommandLine::Action::Usage;
    cl.error = std::move(why);
    return cl;
  };
  bool onlyFiles = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!onlyFiles && (a == "-h" || a == "--help")) {
      cl.action = WindowCommandLine::Action::Help;
      return cl;
    }
    if (!onlyFiles && a == "--version") {
      cl.action = WindowCommandLine::Action::Version;
      return cl;
    }
    if (!onlyFiles && a == "--") {
      onlyFiles = true;
      continue;
    }
    if (!onlyFiles && (a == "--prefix" || a.rfind("--prefix=", 0) == 0)) {
      if (a == "--prefix" && i + 1 >= args.size()) return wrong("option --prefix needs a value");
      cl.winePrefix = a == "--prefix" ? args[++i] : a.substr(9);
      if (cl.winePrefix.empty()) return wrong("option --prefix needs a value");
      continue;
    }
    if (!onlyFiles && a.size() > 1 && a[0] == '-') {
      const std::string_view name = std::string_view(a).substr(0, a.find('='));
      if (In(kToolkitFlags, a)) {
        cl.toolkitArgs.push_back(a);
      } else if (In(kToolkitWithValue, name)) {
        cl.toolkitArgs.push_back(a);
        if (name.size() == a.size()) {
          if (i + 1 >= args.size()) return wrong("option " + a + " needs a value");
          cl.toolkitArgs.push_back(args[++i]);
        }
      } else {
        return wrong("unknown option " + a);
      }
      continue;
    }
    if (!cl.project.empty()) return wrong("only one project file can be opened");
    if (a.empty()) return wrong("the project file name is empty");
    cl.project = a;
  }
  return cl;
}

std::string WindowUsage() {
  return "Usage: vpm [--prefix DIR] [PROJECT.prj]\n"
         "       vpm process PROJECT.prj [options]\n"
         "\n"
         "Opens the Velloran Project Manager window; with a project file (a native path or a\n"
         "Windows path such as Z:\\home\\ann\\Tracks\\Dune\\Dune.prj) the project is opened at\n"
         "start as the Browse button opens it. When a window is already running, the project is\n"
         "handed to it and that window comes to the front.\n"
         "\n"
         "  --prefix DIR      the Wine prefix the game is installed in (a folder with system.reg\n"
         "                    and drive_c); without it: $WINEPREFIX, else the prefix chosen last\n"
         "                    time, else a search of the home (a chooser when several hold it)\n"
         "  vpm process ...   processes a project without a window (vpm process --help)\n"
         "  -h, --help        show this text\n"
         "  --version         show the program's version\n"
         "\n"
         "Exit status: 0 when the window was closed or the project handed over; 64 for a wrong\n"
         "command line.\n";
}

}  // namespace vpm
