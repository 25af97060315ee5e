// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DemoInstallation.h"

#include <cstdlib>
#include <filesystem>

#include "app/Installation.h"
#include "app/RegistryAccess.h"
#include "platform/FileSystem.h"
#include "platform/RegText.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "platform/WinePrefixes.h"
#include "runtime/RuntimeError.h"
#include "shell/DemoTextures.h"

namespace vpm {
namespace {

const char* const kCRLF = "\r\n";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + kCRLF;
  return out;
}

void PutField(std::string& bytes, size_t offset, size_t width, const std::string& text) {
  for (size_t i = 0; i < width && i < text.size(); ++i) bytes[offset + i] = text[i];
}

void EnsureFolder(const std::string& win) {
  if (platform::FolderExists(win)) return;
  // Create each missing parent in turn.
  size_t pos = win.find('\\', 3);
  while (pos != std::string::npos) {
    std::string part = win.substr(0, pos);
    if (!platform::FolderExists(part)) platform::CreateFolder(part);
    pos = win.find('\\', pos + 1);
  }
  platform::CreateFolder(win);
}

void WriteIfMissing(const std::string& win, const std::string& bytes) {
  if (!platform::FileExists(win)) platform::WriteFileAtomic(win, bytes);
}

std::string SampleSLT(std::initializer_list<std::string> textures) {
  std::string out = Lines({"[Object]", "Name=\"Demo model\"", "", "[Materials]",
                           "NumberOfMaterials=" + std::to_string(textures.size()), ""});
  int i = 0;
  for (const auto& t : textures) {
    out += Lines({"[Material - " + std::to_string(i++) + "]", "TextureMap=" + t, "Shininess=0", ""});
  }
  return out;
}

}  // namespace

std::string DemoFolderNative() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "/tmp") + "/.local/share";
  }
  return base + "/Velloran Project Manager/Demo";
}

std::string SampleTGABytes(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  std::string t(18, '\0');
  t[2] = 2;  // uncompressed true colour
  t[12] = static_cast<char>(width & 0xFF);
  t[13] = static_cast<char>(width >> 8);
  t[14] = static_cast<char>(height & 0xFF);
  t[15] = static_cast<char>(height >> 8);
  t[16] = 24;
  t[17] = 0x20;  // top-left origin
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int shade = (x + y) * 64 / (width + height);
      t.push_back(static_cast<char>(std::min(255, b + shade)));
      t.push_back(static_cast<char>(std::min(255, g + shade)));
      t.push_back(static_cast<char>(std::min(255, r + shade)));
    }
  }
  return t;
}

std::string SamplePRJBytes(const std::string& projectName) {
  std::string bytes(3200, '\0');
  PutField(bytes, 0, 10, "VELPRJ\x01");
  PutField(bytes, 10, 128, projectName);
  PutField(bytes, 142, 128, "Demo Track");
  PutField(bytes, 270, 128, "Velloran Project Manager demo");
  PutField(bytes, 400, 10, "4");
  PutField(bytes, 1016, 10, "12");
  PutField(bytes, 1286, 38, "Terra01.cub");
  PutField(bytes, 1550, 4, "180");
  PutField(bytes, 1555, 4, "190");
  PutField(bytes, 1560, 4, "200");
  for (size_t off : {1565u, 1581u, 1597u}) PutField(bytes, off, 4, "128");
  PutField(bytes, 1613, 5, "45");
  PutField(bytes, 1618, 5, "30");
  PutField(bytes, 1623, 4, "255");
  PutField(bytes, 1628, 4, "240");
  PutField(bytes, 1633, 4, "200");
  PutField(bytes, 1759, 10, "1.5");
  PutField(bytes, 2033, 260, projectName + ".tga");
  PutField(bytes, 2293, 260, projectName + "S.tga");
  PutField(bytes, 2553, 260, projectName + "_disp.tga");
  PutField(bytes, 2813, 260, projectName + "_dispS.tga");
  return bytes;
}

void WriteSampleUserModels(const std::string& um) {
  EnsureFolder(um);
  EnsureFolder(um + "\\SLTFiles");
  EnsureFolder(um + "\\Textures");
  WriteIfMissing(um + "\\Rock.slt", SampleSLT({"Textures\\Rock.tga"}));
  WriteIfMissing(um + "\\Tree.slt", SampleSLT({"Textures\\Bark.tga", "Textures\\Leaves.tga"}));
  WriteIfMissing(um + "\\Barrier.slt", SampleSLT({"Textures\\Barrier.tga", "Textures\\Rock.tga"}));
  WriteIfMissing(um + "\\Textures\\Rock.tga", SampleTGABytes(16, 16, 120, 110, 100));
  WriteIfMissing(um + "\\Textures\\Bark.tga", SampleTGABytes(16, 16, 110, 70, 40));
  WriteIfMissing(um + "\\Textures\\Leaves.tga", SampleTGABytes(16, 16, 40, 140, 50));
  WriteIfMissing(um + "\\Textures\\Barrier.tga", SampleTGABytes(16, 16, 200, 40, 40));
}

void WriteSampleTrack(const std::string& folder, const std::string& p) {
  EnsureFolder(folder);
  const std::string base = folder + "\\" + p;
  WriteIfMissing(base + ".prj", SamplePRJBytes(p));
  WriteIfMissing(base + ".ini", Lines({"[ResourceFiles]", "TotalFileSets=7", "RootPath=" + folder,
                                       "FileSet_1=" + p + ".scn", "FileSet_2=" + p + ".trn", "FileSet_3=" + p + ".esb",
                                       "FileSet_4=" + p + ".seg", "FileSet_5=" + p + ".tga", "FileSet_6=" + p + "1.tga",
                                       "FileSet_7=" + p + "S.tga", "OutputFilename=" + p + ".dat"}));
  struct Model {
    const char* slt;
    const char* pos;
  };
  const Model models[] = {{"Rock.slt", "1650.0,200.0,700.0"}, {"Tree.slt", "1700.5,201.0,760.0"},
                          {"Rock.slt", "1820.0,199.5,905.0"}, {"Barrier.slt", "1790.0,200.0,800.0"},
                          {"Tree.slt", "1905.0,202.0,820.0"}, {"Hay.x", "1800.0,200.0,850.0"}};
  // A national track: 256 terrain samples along a tile's edge, 3 world units apart, so each of
  // its 5 x 5 tiles is 768 units wide (the scale the coordinate map works from).
  std::string scn = Lines({"[SceneInfo]",
                           "SceneName=\"Demo Track\"",
                           "EventType=NATIONAL",
                           "Version=1.00.157",
                           "",
                           "[Environment]",
                           "CubeFile=Terra01.cub",
                           "TerrainFile=" + p + ".trn",
                           "TerrainWidth=256",
                           "TerrainWidthScale=3.000000",
                           "",
                           "[Fog]",
                           "ColorRGB=180,190,200",
                           "Start=300.000000",
                           "End=1500.000000",
                           "",
                           "[Light1]",
                           "Type=Ambient",
                           "ColorRGB=128,128,128",
                           "",
                           "[Light2]",
                           "Type=Directional",
                           "ColorRGB=255,240,200",
                           "TargetPosition=1800.707107,199.422650,800.707107",
                           "",
                           "[Sounds]",
                           "CrowdPresent=T",
                           "NumStaticSounds=1",
                           "",
                           "[StaticSound1]",
                           "SoundType=Emitter",
                           "Position=1790.0,200.0,800.0",
                           "SoundResourceFile=CrowdLoop",
                           "SoundMaxDistance=200.0",
                           "SoundMinDistance=20.0",
                           "SoundLooping=T",
                           "SoundForce2D=F",
                           "",
                           "[StaticModels]",
                           "NumberOfStaticModels=" + std::to_string(std::size(models)),
                           ""});
  int i = 1;
  for (const auto& m : models) {
    scn += Lines({"[Model" + std::to_string(i++) + "]", std::string("SLT=") + m.slt, std::string("Position=") + m.pos,
                  "Rotation=0.000000,0.000000,0.000000", "Scale=1.000000", ""});
  }
  WriteIfMissing(base + ".scn", scn);
  std::string tdf(2048, '\0');
  for (size_t k = 0; k < tdf.size(); ++k) tdf[k] = static_cast<char>((k * 7) & 0xFF);
  WriteIfMissing(base + ".tdf", tdf);
  std::string trn(4096, '\0');
  for (size_t k = 0; k < trn.size(); ++k) trn[k] = static_cast<char>((k * 13 + 5) & 0xFF);
  WriteIfMissing(base + ".trn", trn);
  WriteIfMissing(base + ".tga", SampleTGABytes(32, 32, 150, 120, 80));
  WriteIfMissing(base + "1.tga", SampleTGABytes(32, 32, 140, 110, 70));
  WriteIfMissing(base + "S.tga", SampleTGABytes(32, 32, 90, 90, 90));
}

std::string DemoSummary(const DemoResult& r) {
  if (!r.error.empty()) return "";
  if (r.realInstall) return "A game and track editor installation is registered; the demo is not used.\n";
  const auto track = platform::ToNative(r.trackPrjWin);
  return std::string(r.created ? "Demo installation prepared in " : "Using the demo installation in ") +
         DemoFolderNative() + "\nOpen the sample track: " + (track ? *track : r.trackPrjWin) + "\n";
}

DemoResult EnsureDemoInstallation(const std::string& winePrefix) {
  DemoResult r;
  const platform::PrefixResolution prefix = platform::ResolveWinePrefix(winePrefix);
  if (!prefix.problem.empty()) {
    r.error = prefix.problem;
    return r;
  }
  if (prefix.source == platform::PrefixSource::Search && prefix.prefix.empty()) {
    r.realInstall = true;  // several prefixes hold the game: the window asks which one
    return r;
  }
  if (prefix.source == platform::PrefixSource::Environment) {
    platform::UseWineCommand(prefix.wineCommand);
  } else if (!prefix.prefix.empty()) {
    platform::UseWinePrefix(prefix.prefix, prefix.wineCommand);
  }
  const std::string game = GetRegStr(kMCM2RegKey, "HardDriveRootPath", Hive::HKLM);
  const std::string editor = GetRegStr(kVelloranRegKey, "HardDriveRootPath", Hive::HKLM);
  const std::string native = DemoFolderNative();
  auto rootWin = platform::ToWindows(native);
  if (!rootWin) {
    r.error = "no Windows drive contains " + native;
    return r;
  }
  r.rootWin = *rootWin;
  r.trackPrjWin = r.rootWin + "\\Tracks\\DemoTrack\\DemoTrack.prj";
  const std::string gameWin = r.rootWin + "\\MCM2";
  const std::string editorWin = r.rootWin + "\\Velloran";
  if (!game.empty() && !editor.empty() && !(game == gameWin && editor == editorWin)) {
    r.realInstall = true;
    return r;
  }
  try {
    EnsureFolder(gameWin);
    WriteIfMissing(gameWin + "\\MCM2.exe", "This folder stands in for the game's folder in the demo.\r\n");
    EnsureFolder(editorWin);
    WriteIfMissing(editorWin + "\\Velloran.exe",
                   "This folder stands in for the track editor's folder in the demo.\r\n");
    WriteSampleUserModels(editorWin + "\\UserModels");
    WriteSampleTrack(r.rootWin + "\\Tracks\\DemoTrack", "DemoTrack");
    // The track's INI names the texture results once it is processed; a run without textures
    // then needs the ones an earlier texture run would have left.
    WriteSampleTextureResults(editorWin + "\\UserModels\\Textures", r.rootWin + "\\Tracks\\DemoTrack", "DemoTrack");

    if (game.empty() || editor.empty()) {
      // Register the demo in our own machine file; an existing file keeps what it holds.
      std::filesystem::path machine = platform::MachineRegistryFile();
      std::filesystem::create_directories(machine.parent_path());
      auto machineWin = platform::ToWindows(machine.string());
      if (!machineWin) throw RuntimeError(kErrPathNotFound);
      platform::RegDocument doc;
      if (platform::FileExists(*machineWin)) {
        auto parsed = platform::ParseRegText(platform::ReadFile(*machineWin));
        if (!parsed) throw RuntimeError(kErrPathFileAccess, "the file " + machine.string() + " cannot be read");
        doc = *parsed;
      }
      // Only the missing one: a path the user registered is never changed.
      if (game.empty()) doc.SetString("HKEY_LOCAL_MACHINE\\" + std::string(kMCM2RegKey), "HardDriveRootPath", gameWin);
      if (editor.empty())
        doc.SetString("HKEY_LOCAL_MACHINE\\" + std::string(kVelloranRegKey), "HardDriveRootPath", editorWin);
      const std::string text = platform::FormatRegText(doc);
      platform::WriteFileAtomic(*machineWin, text);
      platform::RegReload();
      r.created = true;
    }
    const std::string appKey = "Software\\Velloran Project Manager";
    if (GetRegStr(appKey, "DefaultDir", Hive::HKCU).empty())
      SaveRegStr("DefaultDir", r.rootWin + "\\Tracks\\DemoTrack", appKey, Hive::HKCU);
  } catch (const RuntimeError& e) {
    r.error = e.description();
  }
  return r;
}

}  // namespace vpm
