// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds/SoundResourceList.h"

#include "sounds/SoundEditorControls.h"

namespace vpm {

// clang-format off
const char* const kInternalSoundNames[kInternalSoundCount] = {
    "airplane01",    "airplane02",     "airplane03",         "airplaneidle03", "Applause01",    "Applause02",
    "Applause03",    "auto",           "baby01",             "bedsprings02",   "biomech01",     "bonus",
    "boo_01",        "bubbles",        "cat02",              "chant",          "chevelle",      "chevelle2",
    "compressor02",  "crapper",        "CrowdLoop",          "cwtune",         "diesel",        "drip02",
    "duck02",        "FALL01",         "FALL02",             "FALL03",         "FALL04",        "FALL05",
    "FALL06",        "flies01",        "frog03",             "gondola",        "grainelevator", "growl05",
    "Heli01",        "HOLD_01",        "HTTower",            "HTTower02",      "HTTower03",     "hut",
    "islandcandy",   "it",             "JetPass01",          "landhard01",     "launch",        "oh_01",
    "oilwell02",     "phone01",        "pump",               "radio",          "radiostatic",   "radiostatic02",
    "shop01",        "shop02",         "shovel01",           "Silence_08",     "Silence_16",    "skilift",
    "speedbag",      "suv",            "telemetry",          "thehive",        "tractor02",     "trailer",
    "trainengine",   "trainhorndistant01", "trainloop01",    "trainloop02",    "trainloop03",   "trainsignal01",
    "trainsignal02", "truck06",        "truckidle02",        "tv02",           "voices",        "voicesmusic",
    "Waypoint",      "whenitrains",    "Wind01",             "windgenerator",  "windgenerator02", "windmill",
    "WRECK01",       "WRECK02",        "WRECK03",            "WRECK04",        "WRECK05",       "WRECK06",
    "zepplin"};
// clang-format on

void LoadSoundResourceList(FormView& editor) {
  for (const char* name : kInternalSoundNames) editor.AddItem(ctl::SoundEditor::comboSoundResourceFile, name);
}

}  // namespace vpm
