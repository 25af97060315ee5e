// SPDX-License-Identifier: GPL-3.0-or-later
#include "checker/InternalFiles.h"

#include "ini/FString.h"
#include "runtime/Conversions.h"
#include "runtime/Messages.h"
#include "runtime/UnexpectedError.h"

namespace vpm {
namespace {

const char* const kGameFiles[] = {
    // Sounds.
    "airplane01.wav", "airplane02.wav", "airplane03.wav", "airplaneidle03.wav", "Applause01.wav", "Applause02.wav",
    "Applause03.wav", "auto.wav", "baby01.wav", "bedsprings02.wav", "biomech01.wav", "bonus.wav", "boo_01.wav",
    "bubbles.wav", "cat02.wav", "chant.wav", "chevelle.wav", "chevelle2.wav", "compressor02.wav", "crapper.wav",
    "CrowdLoop.wav", "cwtune.wav", "diesel.wav", "drip02.wav", "duck02.wav", "FALL01.WAV", "FALL02.WAV", "FALL03.WAV",
    "FALL04.WAV", "FALL05.WAV", "FALL06.WAV", "flies01.wav", "frog03.wav", "gondola.wav", "grainelevator.wav",
    "growl05.wav", "Heli01.wav", "HOLD_01.WAV", "HTTower.wav", "HTTower02.wav", "HTTower03.wav", "hut.wav",
    "islandcandy.wav", "it.wav", "JetPass01.wav", "landhard01.wav", "launch.wav", "oh_01.wav", "oilwell02.wav",
    "phone01.wav", "pump.wav", "radio.wav", "radiostatic.wav", "radiostatic02.wav", "shop01.wav", "shop02.wav",
    "shovel01.wav", "Silence_08.wav", "Silence_16.wav", "skilift.wav", "speedbag.wav", "suv.wav", "telemetry.wav",
    "thehive.wav", "tractor02.wav", "trailer.wav", "trainengine.wav", "trainhorndistant01.wav", "trainloop01.wav",
    "trainloop02.wav", "trainloop03.wav", "trainsignal01.wav", "trainsignal02.wav", "truck06.wav", "truckidle02.wav",
    "tv02.wav", "voices.wav", "voicesmusic.wav", "Waypoint.wav", "whenitrains.wav", "Wind01.wav", "windgenerator.wav",
    "windgenerator02.wav", "windmill.wav", "WRECK01.WAV", "WRECK02.WAV", "WRECK03.WAV", "WRECK04.WAV", "WRECK05.WAV",
    "WRECK06.WAV", "zepplin.wav",
    // Models.
    "truckpodium.slt", "Finish.slt", "BBHighLOD.slt", "StartGate.slt", "30SecMan.slt", "FlagGirl.slt", "SliJump.slt",
    "youind.slt", "pointer.slt", "viscue.slt", "five.slt", "four.slt", "three.slt", "two.slt", "one.slt", "itind.slt",
    "honda.slt", "yamaha.slt", "suzuki.slt", "ktm.slt", "sphere.slt",
    // Sky cubes.
    "burn03.cub", "terra01.cub", "terra03.cub", "terra04.cub", "terra05.cub", "terra06.cub", "terra09.cub",
    "terra11.cub", "terra12.cub", "terra15.cub", "terra16.cub", "terra17.cub", "terra18.cub", "wind01.cub"};

std::vector<std::string>& List() {
  static std::vector<std::string> list;
  return list;
}

}  // namespace

void LoadInternalFiles() {
  List().clear();
  try {
    for (const char* name : kGameFiles) List().emplace_back(name);
  } catch (...) {
    RuntimeError e = CurrentError();
    MsgBox("Error while getting Internal files. " + e.description() + " (" + Str(e.number()) + ")");
  }
}

const std::vector<std::string>& InternalFiles() {
  return List();
}

bool IsInternalFile(const std::string& path) {
  const std::string* entry = nullptr;
  try {
    const std::string name = GetFileName(path);
    for (const std::string& candidate : List()) {
      entry = &candidate;
      if (EqualsNoCase(name, candidate)) return true;
    }
  } catch (...) {
    MsgBox("Error checking internal file " + (entry ? *entry : std::string()));
  }
  return false;
}

}  // namespace vpm
