// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's entry point. The `vpm` command (app/launcher) runs `vpm process ...`,
// --help, --version and a wrong command line itself and starts this program, installed beside
// it, for everything else; started directly, this program answers those the same way, before
// any Qt object exists. Everything else starts the windows, or hands the project to a window
// that already runs.
#include <QCoreApplication>
#include <QString>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Program.h"
#include "SingleInstance.h"
#include "headless/WithoutWindow.h"
#include "platform/FileSizeLimit.h"
#include "platform/WinPath.h"
#include "shell/WindowCommandLine.h"

namespace {

// The project as a path a window with another working folder can use: a native path made
// absolute here; a Windows path (drive letter) is left as typed. The bytes stay as given.
std::string ForHandOver(const std::string& project) {
  if (project.empty()) return {};
  if (project.size() >= 2 && project[1] == ':') return project;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(project, ec);
  return ec ? project : absolute.string();
}

// Hands the project to this user's running window: true when it took it. A start-up socket
// that is not this user's own is left alone, said on standard error, and this start runs a
// window of its own.
bool HandedOver(const std::string& project) {
  QString problem;
  const QString socket = vpm::ui::SingleInstanceSocketName(&problem);
  if (socket.isEmpty()) {
    std::cerr << "vpm: " << problem.toStdString() << "; this window runs on its own\n";
    return false;
  }
  switch (vpm::ui::HandOverToRunningWindow(socket, ForHandOver(project))) {
    case vpm::ui::HandOver::Taken:
      return true;
    case vpm::ui::HandOver::Foreign:
      std::cerr << "vpm: the socket " << socket.toStdString()
                << " is held by another user's program; nothing was handed to it, and this window runs on its own\n";
      return false;
    case vpm::ui::HandOver::NoWindow:
      break;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  vpm::platform::IgnoreFileSizeLimitSignal();
  // The program is the `vpm` command's, whatever its own file is called.
  vpm::platform::SetAppExeName("vpm");
  vpm::WindowCommandLine cl;
  if (const std::optional<int> status = vpm::RunWithoutWindow(argc, argv, std::cout, std::cerr, &cl)) return *status;

  {
    // Asking a running window needs no display.
    int noArgs = 1;
    QCoreApplication probe(noArgs, argv);
    if (HandedOver(cl.project)) return 0;
  }
  std::vector<std::string> toolkit = cl.toolkitArgs;
  std::vector<char*> toolkitArgv;
  for (std::string& a : toolkit) toolkitArgv.push_back(a.data());
  toolkitArgv.push_back(nullptr);
  int toolkitArgc = static_cast<int>(toolkit.size());
  return vpm::ui::RunProgram(toolkitArgc, toolkitArgv.data(),
                             {.project = cl.project, .singleInstance = true, .winePrefix = cl.winePrefix});
}
