// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrivateHome.h"
#include "support/RegistryFixture.h"

#include <filesystem>
#include <fstream>

#include "app/Installation.h"
#include "platform/RegText.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace vpm::test {

// Referencing the private home links it into every test that uses this file.
[[maybe_unused]] static const char* const kPrivateHome = EnsurePrivateHome();
namespace {

void WriteRegFile(const std::string& path, const std::string& hive, const std::vector<RegValue>& values) {
  std::error_code ec;
  if (values.empty()) {
    fs::remove(path, ec);
    platform::RegReload();
    return;
  }
  fs::create_directories(fs::path(path).parent_path());
  platform::RegDocument doc;
  for (const auto& v : values) doc.SetString(hive + "\\" + v.key, v.name, v.data);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << platform::FormatRegText(doc);
  out.close();
  platform::RegReload();
}

}  // namespace

void WriteMachineRegistry(const std::vector<RegValue>& values) {
  WriteRegFile(platform::MachineRegistryFile(), "HKEY_LOCAL_MACHINE", values);
}

void WriteUserRegistry(const std::vector<RegValue>& values) {
  WriteRegFile(platform::UserRegistryFile(), "HKEY_CURRENT_USER", values);
}

void RegisterInstallation(const std::string& gameWin, const std::string& editorWin) {
  WriteMachineRegistry({{kMCM2RegKey, "HardDriveRootPath", gameWin}, {kVelloranRegKey, "HardDriveRootPath", editorWin}});
}

}  // namespace vpm::test
