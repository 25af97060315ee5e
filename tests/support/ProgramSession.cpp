// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramSession.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "controls/Main.h"
#include "platform/WinPath.h"
#include "shell/FormDesign.h"
#include "shell/Startup.h"
#include "support/RegistryFixture.h"
#include "support/TextureFixture.h"

namespace vpm::test {

ProgramSession::ProgramSession(const TempDir& dir, const std::vector<std::string>& settings) : dir_(dir) {
  dir.Write("Game/MCM2.exe", "");
  std::filesystem::create_directories(dir.Native("Editor/UserModels"));
  RegisterInstallation(dir.Win("Game"), dir.Win("Editor"));
  std::vector<RegValue> user;
  for (const std::string& s : settings) {
    const size_t eq = s.find('=');
    const std::string name = s.substr(0, eq);
    const bool programKey = name == "AllowDebugLists" || name == "DefaultDir";
    user.push_back({programKey ? "Software\\Velloran Project Manager" : "Software\\Velloran Project Manager\\Settings",
                    name, s.substr(eq + 1)});
  }
  WriteUserRegistry(user);
  services->messenger = &messages;
  services->showChangeLog = [this](const std::string& log, const std::string& folder) {
    logsShown.emplace_back(log, folder);
  };
  services->pause = [](int) {};
  std::filesystem::create_directories(dir.Native("Program"));
  services->appLocation = AppLocation{dir.Win("Program"), "vpm"};
  DeclareDesignStates(host);
  host.Wire(state);
  vpm::Main(state, host);
}

ProgramSession::~ProgramSession() {
  WriteMachineRegistry({});
  WriteUserRegistry({});
}

bool ProgramSession::Open(const std::string& prjWin) {
  host.fileAnswers.push_back(prjWin);
  Main().Click(ctl::Main::btnBrowseProjectFile);
  return Main().Enabled(ctl::Main::btnProcess);
}

void ProgramSession::Process() {
  Main().Click(ctl::Main::btnProcess);
}

void ProgramSession::InstallMakeCmp(const std::string& nativeTool) {
  const std::filesystem::path to = dir_.Native("Program/makecmp.exe");
  std::filesystem::copy_file(nativeTool.empty() ? MakeCmpStandIn() : nativeTool, to,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(to, std::filesystem::perms::owner_all);
}

void ProgramSession::TexturesWillFail() {
  for (const char* model : {"Rock", "Tree"}) WriteSlt(dir_, "Editor/UserModels", model, {});
  InstallMakeCmp(HangingMakeCmp(dir_));
}

void ProgramSession::RunTimers(int stepMs, int realMs, int64_t limitMs) {
  for (int64_t t = 0; t < limitMs && host.TimersRunning(); t += stepMs) {
    if (realMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
    host.AdvanceTime(stepMs);
  }
}

std::string HangingMakeCmp(const TempDir& dir) {
  return dir.Write("hanging-makecmp.sh",
                   "#!/bin/sh\necho 'ColorMapper and TextureMap processor 0.0 (hangs)'\nexec cat >/dev/null\n");
}

std::string MakeCmpStandIn() {
#ifdef VPM_MAKECMP_EXE
  return VPM_MAKECMP_EXE;
#else
  return "";
#endif
}

std::string TestDataFolder() {
  return (std::filesystem::path(VPM_SOURCE_ROOT) / "tests" / "data").string();
}

std::string ExpectedFile(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& values) {
  std::ifstream in(TestDataFolder() + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  for (const auto& [name, value] : values) {
    const std::string mark = "${" + name + "}";
    for (size_t p = text.find(mark); p != std::string::npos; p = text.find(mark, p + value.size()))
      text.replace(p, mark.size(), value);
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace vpm::test
