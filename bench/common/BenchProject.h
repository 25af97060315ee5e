// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' generated project: one SLT file shared by every fifth static model, the others
// each with its own, 300 static sounds and 500 object sounds; and the registry files that name
// the game and the editor. Used by process_bench and bench_project (bench/process_floor.sh).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "shell/DemoInstallation.h"

namespace vpm::bench {

namespace fs = std::filesystem;

inline void WriteFile(const std::string& native, const std::string& bytes) {
  fs::create_directories(fs::path(native).parent_path());
  std::ofstream(native, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string Fixed(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

inline std::string SoundKeys(const std::string& resource) {
  return "SoundResourceFile=" + resource + "\r\nSoundMaxDistance=150.0\r\nSoundMinDistance=10.0\r\nSoundLooping=T\r\n" +
         "SoundForce2D=F\r\n";
}

// The project Bench<models> in `folder` (native), and its editor's UserModels with the SLT files.
inline void WriteProject(const std::string& folder, const std::string& name, int models, const std::string& userModels,
                         bool withModelFiles) {
  fs::remove_all(folder);
  const int staticSounds = 300, objectSounds = 500;
  std::string statics;
  for (int i = 1; i <= staticSounds; ++i)
    statics += "[StaticSound" + std::to_string(i) + "]\r\nSoundType=Emitter\r\nPosition=" + std::to_string(1000 + i) +
               ".0,200.0," + std::to_string(900 + i) + ".0\r\n" + SoundKeys("static" + std::to_string(i % 40));
  std::string scn =
      "[SceneInfo]\r\nSceneName=\"" + name + "\"\r\nEventType=QUARRY\r\nVersion=1.00.157\r\n" +
      "[Environment]\r\nCubeFile=Terra01.cub\r\nTerrainFile=" + name + ".trn\r\n" +
      "[Fog]\r\nColorRGB=180,190,200\r\nStart=300.000000\r\nEnd=1500.000000\r\n" +
      "[Light1]\r\nType=Ambient\r\nColorRGB=96,96,96\r\n" +
      "[Light2]\r\nType=Directional\r\nColorRGB=255,240,200\r\nTargetPosition=1801.000000,199.000000,800.000000\r\n" +
      "[Sounds]\r\nCrowdPresent=T\r\nNumStaticSounds=" + std::to_string(staticSounds) + "\r\n" + statics +
      "[StaticModels]\r\nNumberOfStaticModels=" + std::to_string(models) + "\r\n";
  std::string sound = "[Sounds]\r\nNumStaticSounds=" + std::to_string(staticSounds) + "\r\n" + statics;
  const int every = std::max(1, models / objectSounds);  // every model has one below 500
  for (int n = 1; n <= models; ++n) {
    const std::string slt = n % 5 == 0 ? "Shared.slt" : "Obj" + std::to_string(n) + ".slt";
    scn += "[Model" + std::to_string(n) + "]\r\nSLT=" + slt + "\r\nPosition=" + Fixed(1000 + (n * 37) % 1600) + "," +
           Fixed(195 + n % 11) + "," + Fixed(200 + (n * 53) % 1200) + "\r\nRotation=0.000000," + Fixed((n * 15) % 360) +
           ",0.000000\r\nScale=1.000000,1.000000,1.000000\r\nColorRGB=255,255,255\r\nAlpha=1.000000\r\n" +
           "CollisionType=Box\r\nShadowType=Static\r\nLODDistance=800.000000\r\nFlags=0x00000000\r\nGroup=Default\r\n";
    if (n % every == 0 && n / every <= objectSounds) {
      const std::string keys = SoundKeys("object" + std::to_string(n % 60));
      scn += keys;
      sound += "[Model" + std::to_string(n) + "]\r\n" + keys;
    }
    if (withModelFiles) WriteFile(userModels + "/" + slt, "[Materials]\r\nNumberOfMaterials=0\r\n");
  }
  WriteFile(folder + "/" + name + ".scn", scn);
  WriteFile(folder + "/" + name + "_Sound.ini", sound);
  const std::string root = *vpm::platform::ToWindows(folder);
  std::string ini = "[ResourceFiles]\r\nTotalFileSets=7\r\nRootPath=" + root + "\r\n";
  const char* const sets[] = {".scn", ".trn", ".tdf", ".wpt", ".pal", ".tga", "S.tga"};
  for (int i = 0; i < 7; ++i) ini += "FileSet_" + std::to_string(i + 1) + "=" + name + sets[i] + "\r\n";
  ini += "OutputFilename=" + name + ".dat\r\n";
  WriteFile(folder + "/" + name + ".ini", ini);
  WriteFile(folder + "/" + name + ".prj", vpm::SamplePRJBytes(name));
  WriteFile(folder + "/" + name + ".tdf", std::string(512, 'd'));
  WriteFile(folder + "/" + name + ".trn", std::string(1024, 't'));
}

inline std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Our registry files: the game and the editor, and the settings (RunFileChecker as asked; with
// `keepTemporaries` DeleteTempFiles off, so a run leaves its working files for a comparison).
inline void Register(const std::string& gameWin, const std::string& editorWin, bool checker,
                     bool keepTemporaries = false) {
  WriteFile(vpm::platform::MachineRegistryFile(),
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Microsoft Games\\Motocross Madness 2]\r\n"
            "\"HardDriveRootPath\"=" +
                Quote(gameWin) +
                "\r\n\r\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Microsoft Games\\Motocross Madness 2 TrackEditor\\1.0]\r\n"
                "\"HardDriveRootPath\"=" +
                Quote(editorWin) + "\r\n");
  WriteFile(vpm::platform::UserRegistryFile(),
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velloran Project "
            "Manager\\Settings]\r\n"
            "\"RunFileChecker\"=" +
                Quote(checker ? "1" : "0") + "\r\n\"ViewChanges\"=\"0\"\r\n" +
                (keepTemporaries ? "\"DeleteTempFiles\"=\"0\"\r\n" : ""));
  vpm::platform::RegReload();
}

}  // namespace vpm::bench
