// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramBeside.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace vpm::platform {

std::string ProgramBeside(const std::string& name) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !self.is_absolute()) return {};
  return (self.parent_path() / name).string();
}

std::string HandOverToProgramBeside(const std::string& name, char* const argv[]) {
  const std::string program = ProgramBeside(name);
  if (program.empty()) return name + ": the program's own folder cannot be found";
  ::execv(program.c_str(), argv);
  return program + ": " + std::generic_category().message(errno);
}

}  // namespace vpm::platform
