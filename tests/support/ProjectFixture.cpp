// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProjectFixture.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/NativeNames.h"
#include "runtime/Conversions.h"
#include "shell/DemoInstallation.h"

namespace vpm::test {
namespace {

std::vector<std::string> SplitComma(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(item);
  if (out.empty()) out.push_back(s);
  return out;
}

std::string Fixed(double v) { return Format(v, "0.000000"); }

}  // namespace

ProjectFixture::ProjectFixture(const TempDir& dir, std::string name, std::string folder)
    : dir_(dir), name_(std::move(name)), folder_(folder.empty() ? name_ : std::move(folder)) {
  scn_.Set("SceneInfo", "SceneName", "\"" + name_ + " Track\"")
      .Set("SceneInfo", "EventType", "NATIONAL")
      .Set("SceneInfo", "Version", "1.00.157")
      .Set("Environment", "CubeFile", "Terra01.cub")
      .Set("Environment", "TerrainFile", name_ + ".trn")
      .Set("Fog", "ColorRGB", "180,190,200")
      .Set("Fog", "Start", "300.000000")
      .Set("Fog", "End", "1500.000000")
      .Set("Light1", "Type", "Ambient")
      .Set("Light1", "ColorRGB", "96,96,96")
      .Set("Light2", "Type", "Directional")
      .Set("Light2", "ColorRGB", "255,240,200")
      .Set("Light2", "TargetPosition", "1801.000000,199.000000,800.000000")
      .Set("Sounds", "CrowdPresent", "T")
      .Set("Sounds", "NumStaticSounds", "0");
  Models(3, "Rock.slt,Tree.slt,Hay.x");
  ini_.Set("ResourceFiles", "TotalFileSets", "4")
      .Set("ResourceFiles", "RootPath", FolderWin())
      .Set("ResourceFiles", "FileSet_1", name_ + ".scn")
      .Set("ResourceFiles", "FileSet_2", name_ + ".trn")
      .Set("ResourceFiles", "FileSet_3", name_ + ".tga")
      .Set("ResourceFiles", "FileSet_4", name_ + "S.tga")
      .Set("ResourceFiles", "OutputFilename", name_ + ".dat");
}

ProjectFixture& ProjectFixture::Scn(const std::string& section, const std::string& key, const std::string& value) {
  scn_.Set(section, key, value);
  return *this;
}

ProjectFixture& ProjectFixture::ScnRemove(const std::string& section, const std::string& key) {
  scn_.Remove(section, key);
  return *this;
}

ProjectFixture& ProjectFixture::Ini(const std::string& section, const std::string& key, const std::string& value) {
  ini_.Set(section, key, value);
  return *this;
}

ProjectFixture& ProjectFixture::IniRemove(const std::string& section, const std::string& key) {
  ini_.Remove(section, key);
  return *this;
}

ProjectFixture& ProjectFixture::Sound(const std::string& section, const std::string& key, const std::string& value) {
  sound_.Set(section, key, value);
  soundSet_ = true;
  return *this;
}

ProjectFixture& ProjectFixture::Models(int count, const std::string& files) {
  // The model sections always stay at the end of the file, after the scene header.
  scn_.RemoveSectionsStartingWith("Model").RemoveSection("StaticModels");
  scn_.Set("StaticModels", "NumberOfStaticModels", std::to_string(count));
  const std::vector<std::string> names = SplitComma(files);
  for (int n = 1; n <= count; ++n) {
    const std::string sec = "Model" + std::to_string(n);
    const double x = 1000 + (n * 37) % 1600, y = 195 + (n % 11), z = 200 + (n * 53) % 1200;
    scn_.Set(sec, "SLT", names[static_cast<size_t>(n - 1) % names.size()])
        .Set(sec, "Position", Fixed(x) + "," + Fixed(y) + "," + Fixed(z))
        .Set(sec, "Rotation", "0.000000," + Fixed((n * 15) % 360) + ",0.000000")
        .Set(sec, "Scale", "1.000000,1.000000,1.000000")
        .Set(sec, "ColorRGB", "255,255,255")
        .Set(sec, "Alpha", "1.000000")
        .Set(sec, "CollisionType", "Box")
        .Set(sec, "ShadowType", "Static")
        .Set(sec, "LODDistance", "800.000000")
        .Set(sec, "Flags", "0x00000000")
        .Set(sec, "Group", "Default");
  }
  return *this;
}

ProjectFixture& ProjectFixture::StaticSound(int i, const std::string& resource) {
  const std::string sec = "StaticSound" + std::to_string(i);
  scn_.Set(sec, "SoundType", "Emitter")
      .Set(sec, "Position", std::to_string(1700 + i) + ".0,200.0," + std::to_string(800 + i) + ".0")
      .Set(sec, "SoundResourceFile", resource)
      .Set(sec, "SoundMaxDistance", "200.0")
      .Set(sec, "SoundMinDistance", "20.0")
      .Set(sec, "SoundLooping", "T")
      .Set(sec, "SoundForce2D", "F");
  if (std::stoi("0" + scn_.Get("Sounds", "NumStaticSounds")) < i)
    scn_.Set("Sounds", "NumStaticSounds", std::to_string(i));
  return *this;
}

ProjectFixture& ProjectFixture::ModelSound(int n, const std::string& resource) {
  const std::string sec = "Model" + std::to_string(n);
  scn_.Set(sec, "SoundResourceFile", resource)
      .Set(sec, "SoundMaxDistance", "150.0")
      .Set(sec, "SoundMinDistance", "10.0")
      .Set(sec, "SoundLooping", "T")
      .Set(sec, "SoundForce2D", "F");
  return *this;
}

ProjectFixture& ProjectFixture::ScnText(std::string bytes) {
  scnText_ = std::move(bytes);
  scnRaw_ = true;
  return *this;
}

ProjectFixture& ProjectFixture::IniText(std::string bytes) {
  iniText_ = std::move(bytes);
  iniRaw_ = true;
  return *this;
}

ProjectFixture& ProjectFixture::SoundText(std::string bytes) {
  soundText_ = std::move(bytes);
  soundRaw_ = true;
  return *this;
}

ProjectFixture& ProjectFixture::PrjBytes(std::string bytes) {
  prjBytes_ = std::move(bytes);
  prjRaw_ = true;
  return *this;
}

ProjectFixture& ProjectFixture::Without(const std::string& ext) {
  without_.insert(ext);
  return *this;
}

std::string ProjectFixture::Write() {
  std::filesystem::create_directories(FolderNative());
  auto put = [&](const std::string& suffix, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::remove(Native(suffix), ec);
    if (!without_.count(suffix)) dir_.Write(NativeRelative(suffix), bytes);
  };
  put(".prj", prjRaw_ ? prjBytes_ : SamplePRJBytes(name_));
  put(".ini", iniRaw_ ? iniText_ : ini_.Text());
  put(".scn", scnRaw_ ? scnText_ : scn_.Text());
  std::string tdf(512, '\0'), trn(1024, '\0');
  for (size_t k = 0; k < tdf.size(); ++k) tdf[k] = static_cast<char>((k * 7) & 0xFF);
  for (size_t k = 0; k < trn.size(); ++k) trn[k] = static_cast<char>((k * 13 + 5) & 0xFF);
  put(".tdf", tdf);
  put(".trn", trn);
  if (soundRaw_ || soundSet_) put("_Sound.ini", soundRaw_ ? soundText_ : sound_.Text());
  return Win(".prj");
}

std::string ProjectFixture::FolderWin() const {
  return dir_.Win(folder_);
}
std::string ProjectFixture::FolderNative() const {
  return dir_.Native(platform::WinNameToNative(folder_));
}
std::string ProjectFixture::Win(const std::string& suffix) const {
  return FolderWin() + "\\" + name_ + suffix;
}
std::string ProjectFixture::Native(const std::string& suffix) const {
  return dir_.Native(NativeRelative(suffix));
}
std::string ProjectFixture::Read(const std::string& suffix) const {
  return dir_.Read(NativeRelative(suffix));
}
std::string ProjectFixture::NativeRelative(const std::string& suffix) const {
  return platform::WinNameToNative(folder_) + "/" + platform::WinNameToNative(name_ + suffix);
}

}  // namespace vpm::test
