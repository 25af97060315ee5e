// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls the static and the object sound editor share by name. Code that serves either
// editor names them through here; the build checks that both forms have each of them.
#include <string_view>

#include "controls/ObjectSoundOptions.h"
#include "controls/StaticSoundOptions.h"

namespace vpm::ctl::SoundEditor {

inline constexpr const char* comboSoundLooping = StaticSoundOptions::comboSoundLooping;
inline constexpr const char* comboSoundForce2D = StaticSoundOptions::comboSoundForce2D;
inline constexpr const char* comboSoundResourceFile = StaticSoundOptions::comboSoundResourceFile;

static_assert(std::string_view(comboSoundLooping) == ObjectSoundOptions::comboSoundLooping);
static_assert(std::string_view(comboSoundForce2D) == ObjectSoundOptions::comboSoundForce2D);
static_assert(std::string_view(comboSoundResourceFile) == ObjectSoundOptions::comboSoundResourceFile);

}  // namespace vpm::ctl::SoundEditor
