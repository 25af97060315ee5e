#include "support/RegistryFixture.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "app/Installation.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace vpm::test {
namespace {

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

void WriteRegFile(const std::string& path, const std::string& hive, const std::vector<RegValue>& values) {
  std::error_code ec;
  if (values.empty()) {
    fs::remove(path, ec);
    platform::RegReload();
    return;
  }
  fs::create_directories(fs::path(path).parent_path());
  std::map<std::string, std::vector<const RegValue*>> byKey;
  for (const auto& v : values) byKey[v.key].push_back(&v);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "Windows Registry Editor Version 5.00\r\n";
  for (const auto& [key, vals] : byKey) {
    out << "\r\n[" << hive << "\\" << key << "]\r\n";
    for (const RegValue* v : vals) out << Quote(v->name) << "=" << Quote(v->data) << "\r\n";
  }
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
